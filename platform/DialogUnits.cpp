// Builds widgets from template rows at fixed dialog-unit positions.
#include "DialogUnits.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtMath>

#include "ComboBox.h"
#include "DateTimeCtrl.h"
#include "GroupBox.h"

QRect DluRect(int x, int y, int width, int height)
{
    const auto px = [](int dlu) { return qRound(dlu * PIXELS_PER_DLU); };
    return QRect(px(x), px(y), px(x + width) - px(x), px(y + height) - px(y));
}

QFont DialogFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("Noto Serif CJK SC"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPointSize(9);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

namespace {

/// Draws a read-only edit on the dialog's background and an editable one on the usual base colour,
/// as the desktop does, so that the user sees which edits take typing. Follows every change.
class CReadOnlyLook : public QObject {
public:
    explicit CReadOnlyLook(QLineEdit* edit) : QObject(edit)
    {
        edit->installEventFilter(this);
        Apply(edit);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ReadOnlyChange)
            Apply(static_cast<QLineEdit*>(watched));
        return false;
    }

private:
    static void Apply(QLineEdit* edit)
    {
        if (!edit->isReadOnly()) {
            edit->setPalette(QPalette());  // back to the inherited palette
            return;
        }
        QPalette palette = edit->palette();
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, QPalette::Base, palette.color(group, QPalette::Window));
        edit->setPalette(palette);
    }
};

/// A static text taller than its template box is grown about the box's middle, so that no glyph
/// is clipped by a font with more line spacing than the template's.
QRect FitTextHeight(const QRect& box, const QWidget* widget)
{
    const int needed = QFontMetrics(widget->font()).height();
    if (box.height() >= needed)
        return box;
    const int grow = needed - box.height();
    return box.adjusted(0, -(grow / 2), 0, grow - grow / 2);
}

}  // namespace

QWidget* CreateControl(const CControlRow& row, QWidget* parent)
{
    const QString text = QString::fromUtf8(row.text ? row.text : "");
    QRect box = DluRect(row.x, row.y, row.width, row.height);
    QWidget* widget = nullptr;
    switch (row.kind) {
    case ControlKind::Label: {
        auto* label = new QLabel(text, parent);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        widget = label;
        box = FitTextHeight(box, label);
        break;
    }
    case ControlKind::Edit:
    case ControlKind::ReadOnlyEdit: {
        auto* edit = new QLineEdit(parent);
        edit->setReadOnly(row.kind == ControlKind::ReadOnlyEdit);
        edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        edit->setFocusPolicy(Qt::StrongFocus);
        new CReadOnlyLook(edit);
        widget = edit;
        break;
    }
    case ControlKind::ComboBox: {
        auto* combo = new CComboBox(parent);
        widget = combo;
        // The template's height includes the dropped list; the closed box is an edit's height.
        box.setHeight(DluRect(0, 0, 0, 14).height());
        break;
    }
    case ControlKind::DatePicker:
        widget = new CDateTimeCtrl(parent);
        break;
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton: {
        auto* button = new QPushButton(text, parent);
        button->setAutoDefault(row.kind == ControlKind::DefaultPushButton);
        button->setDefault(row.kind == ControlKind::DefaultPushButton);
        button->setFocusPolicy(Qt::StrongFocus);
        widget = button;
        break;
    }
    case ControlKind::CheckBox: {
        auto* check = new QCheckBox(text, parent);
        check->setFocusPolicy(Qt::StrongFocus);
        widget = check;
        box = FitTextHeight(box, check);
        break;
    }
    case ControlKind::GroupBox: {
        widget = new CGroupBox(text, parent);
        break;
    }
    case ControlKind::Icon: {
        auto* label = new QLabel(parent);
        widget = label;
        break;
    }
    }
    if (row.kind == ControlKind::Label || row.kind == ControlKind::Icon)
        widget->setFocusPolicy(Qt::NoFocus);
    if (row.id != -1)
        widget->setObjectName(QString::number(row.id));
    widget->setGeometry(box);
    return widget;
}
