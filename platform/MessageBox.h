// Message boxes owned by a window, captioned with the application's name, with one OK button.
#pragma once

#include <QString>

class QWidget;

enum class MessageIcon { None, Exclamation };

/// Shows a modal box with the text and one OK button and waits until it is closed.
void ShowMessageBox(QWidget* owner, const QString& text, MessageIcon icon = MessageIcon::None);

/// The application's name: the executable's file name without extension.
QString AppName();
