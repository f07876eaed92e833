// Message boxes owned by a window, captioned with the application's name, with one OK button.
#pragma once

#include <QString>

class QWidget;

enum class MessageIcon { None, Exclamation };

/// Shows a modal box with the text and one OK button and waits until it is closed.
void ShowMessageBox(QWidget* owner, const QString& text, MessageIcon icon = MessageIcon::None);

/// Asks a question with 确定 and 取消 (取消 the default and Esc); true for 确定.
bool AskOkCancel(QWidget* owner, const QString& text);

/// The path the executable was started by: on Linux the file that was executed (a link's own
/// path, unchanged by what the caller put in argv[0]), elsewhere the first argument.
QString ExecutedPath();
/// The application's name: the file name of ExecutedPath without its last extension:
/// "Tessvale.bin" is "Tessvale".
QString AppName();
/// The same name for a given path of the executable.
QString AppNameOf(const QString& startedAs);
