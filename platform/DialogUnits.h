// Dialog-unit geometry and the building of a dialog's controls from rows of its template.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>

class QWidget;

/// Logical pixels per dialog unit, in both directions (宋体 9 pt at 96 DPI has base units 6 × 12).
inline constexpr double PIXELS_PER_DLU = 1.5;

/// A rectangle in dialog units, in logical pixels.
QRect DluRect(int x, int y, int width, int height);

/// The template font: 宋体 9 pt, falling back to an installed Simplified Chinese font.
QFont DialogFont();

/// The kinds of control that the templates use.
enum class ControlKind {
    Label,
    Edit,
    ReadOnlyEdit,
    ComboBox,
    DatePicker,
    PushButton,
    DefaultPushButton,
    CheckBox,
    GroupBox,
    Icon,
};

/// One control of a dialog template: id (-1 for statics), kind, text and geometry in dialog units.
struct CControlRow {
    int id;
    ControlKind kind;
    const char* text;
    int x, y, width, height;
};

/// Creates the control of a template row as a child of the parent, at its dialog-unit geometry,
/// with the object name of its id in decimal (statics get none).
QWidget* CreateControl(const CControlRow& row, QWidget* parent);
