// The help window: the help text from the resources in a browser, opened at the section of a field.
#include "HelpDlg.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "Resource.h"

// The help text lives in this library's resources, which a static library must register itself.
static void LoadHelpResources()
{
    static const bool loaded = [] {
        Q_INIT_RESOURCE(tessvale);
        return true;
    }();
    (void)loaded;
}

namespace {

// The section of each control that has one: a field's section is headed by its label.
struct CControlTopic {
    int controlId;
    const char* anchor;
};
constexpr CControlTopic kControlTopics[] = {
    {IDC_LOAN_AMOUNT, "loan-amount"},
    {IDC_TERM_MONTHS, "term-months"},
    {IDC_ANNUAL_RATE, "annual-rate"},
    {IDC_REPAY_METHOD, "repay-method"},
    {IDC_FIRST_PAY_DATE, "first-pay-date"},
    {IDC_LAST_PAY_DATE, "last-pay-date"},
    {IDC_CALCULATE, "calculate"},
    {IDC_CLEAR, "calculate"},
    {IDC_PREPAY_DATE, "prepay-date"},
    {IDC_PREPAY_AMOUNT, "prepay-amount"},
    {IDC_PREPAY_MODE, "prepay-mode"},
    {IDC_REDUCE_MONTHS, "reduce-months"},
    {IDC_AUTO_ADJUST, "auto-adjust"},
    {IDC_SUBMIT_PREPAY, "prepayment"},
    {IDC_RATE_CHANGE_DATE, "rate-change-date"},
    {IDC_NEW_RATE, "new-rate"},
    {IDC_SUBMIT_RATE, "rate-change"},
};

// The size the text reads well at, in logical pixels, and the share of the screen it may take.
constexpr int kPreferredWidth = 680;
constexpr int kPreferredHeight = 760;
constexpr int kScreenPercent = 90;
// The blank around the text, in pixels.
constexpr int kTextMargin = 12;

}  // namespace

const char* const CHelpDlg::HELP_URL = "qrc:/res/help/help.html";

CHelpDlg::CHelpDlg(QWidget* owner) : QDialog(owner), m_browser(new QTextBrowser(this))
{
    LoadHelpResources();
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("房屋贷款还款计算器 帮助"));
    // A window of its own beside the form: it can stay open while the form is used.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setModal(false);
    if (owner)
        setWindowIcon(owner->windowIcon());
    else
        setAttribute(Qt::WA_DeleteOnClose);

    QFont font;
    font.setFamilies({QStringLiteral("Microsoft YaHei"), QStringLiteral("微软雅黑"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("SimSun")});
    font.setPointSize(10);
    m_browser->setFont(font);
    m_browser->document()->setDocumentMargin(kTextMargin);
    m_browser->setOpenExternalLinks(false);
    m_browser->setAccessibleName(QStringLiteral("帮助"));
    m_browser->setSource(QUrl(QString::fromLatin1(HELP_URL)));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    PlaceBeside(owner);
}

void CHelpDlg::PlaceBeside(QWidget* owner)
{
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        resize(kPreferredWidth, kPreferredHeight);
        return;
    }
    const bool beside = owner && owner->isVisible();
    // The window's frame is not known before it is shown; the owner's, drawn alike, stands for it.
    QMargins frameMargins;
    if (beside) {
        const QRect frame = owner->frameGeometry();
        const QRect inner = owner->geometry();
        frameMargins = QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                                frame.bottom() - inner.bottom());
    }
    const QRect available = screen->availableGeometry();
    const QSize size(std::min(kPreferredWidth, available.width() * kScreenPercent / 100 - frameMargins.left() -
                                                   frameMargins.right()),
                     std::min(kPreferredHeight, available.height() * kScreenPercent / 100 - frameMargins.top() -
                                                    frameMargins.bottom()));
    resize(size);
    const QSize outer = size.grownBy(frameMargins);
    QPoint at(available.left() + (available.width() - outer.width()) / 2,
              available.top() + (available.height() - outer.height()) / 2);
    if (beside) {
        const QRect frame = owner->frameGeometry();
        const int top = std::clamp(frame.top(), available.top(), available.bottom() + 1 - outer.height());
        const int roomRight = available.right() - frame.right();
        const int roomLeft = frame.left() - available.left();
        if (roomRight >= outer.width())
            at = QPoint(frame.right() + 1, top);
        else if (roomLeft >= outer.width())
            at = QPoint(frame.left() - outer.width(), top);
        else  // Against the screen's edge on the roomier side: it covers as little of the form as it can.
            at = QPoint(roomRight >= roomLeft ? available.right() + 1 - outer.width() : available.left(), top);
    }
    move(at);
}

void CHelpDlg::ShowAnchor(const QString& anchor)
{
    QUrl url(QString::fromLatin1(HELP_URL));
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    m_browser->setSource(url);
    if (anchor.isEmpty())
        m_browser->verticalScrollBar()->setValue(0);
}

void CHelpDlg::ShowTopic(QWidget* parent, const QString& anchor)
{
    QWidget* owner = parent ? parent->window() : nullptr;
    CHelpDlg* help = nullptr;
    if (owner) {
        help = owner->findChild<CHelpDlg*>(QString(), Qt::FindDirectChildrenOnly);
    } else {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* open = qobject_cast<CHelpDlg*>(window);
            if (open && !open->parentWidget())
                help = open;
        }
    }
    if (!help)
        help = new CHelpDlg(owner);
    help->ShowAnchor(anchor);
    if (help->isMinimized())
        help->showNormal();
    help->show();
    help->raise();
    help->activateWindow();
}

QString CHelpDlg::AnchorOfControl(int controlId)
{
    for (const CControlTopic& topic : kControlTopics) {
        if (topic.controlId == controlId)
            return QString::fromLatin1(topic.anchor);
    }
    return QString();
}
