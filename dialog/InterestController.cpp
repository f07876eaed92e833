// 计息方式 on the plan model.
#include "InterestController.h"

#include <QWidget>

#include "InterestDlg.h"

CInterestController::CInterestController(QWidget* window, CPlanModel& model, FormReader readForm)
    : QObject(window), m_window(window), m_model(model), m_readForm(std::move(readForm))
{
}

void CInterestController::OnInterestSetting()
{
    // The 放款日 is checked against the first payment date the form holds.
    if (!m_readForm())
        return;
    CInterestDlg dialog(m_window, m_model.Plan().interest, m_model.Plan().firstPayDate);
    if (dialog.exec() == QDialog::Accepted && !(dialog.Setting() == m_model.Plan().interest))
        m_model.SetInterest(dialog.Setting());
}
