// The 利率 menu on the plan model.
#include "PricingController.h"

#include <QWidget>

#include "LoanChecks.h"
#include "MessageBox.h"
#include "PricingDlg.h"
#include "RateTablesDlg.h"

// The controller is parented to the window, so Qt deletes it with the window. The three callbacks
// are moved in and called at each command.
CPricingController::CPricingController(QWidget* window, CPlanModel& model, FormReader readForm,
                                       PartOnScreen partOnScreen, RefusalShower showRefusal)
    : QObject(window), m_window(window), m_model(model), m_readForm(std::move(readForm)),
      m_partOnScreen(std::move(partOnScreen)), m_showRefusal(std::move(showRefusal))
{
}

void CPricingController::OnPriceLpr()
{
    PricePart(EPricingKind::Lpr);
}

void CPricingController::OnPriceFund()
{
    PricePart(EPricingKind::Fund);
}

void CPricingController::OnRateTables()
{
    CRateTablesDlg tables(m_window);
    // The result of exec is not used.
    tables.exec();
}

void CPricingController::PricePart(EPricingKind kind)
{
    // The rule is priced for the first payment date and the term the form holds.
    if (!m_readForm())
        return;
    // The part is asked for only after the form is read into the model, so the fields below are
    // the ones the form held.
    const int part = m_partOnScreen();
    const CPartFields& fields = m_model.Part(part).fields;
    // The term is checked before the dialog opens because the dialog prices for that term. A
    // refusal is shown on this part's TermMonths field, and no dialog opens.
    if (const ELoanRefusal refusal = CheckTerm(fields.termMonths); refusal != ELoanRefusal::None) {
        CPlanRefusal shown;
        shown.part = part;
        shown.field = EPlanField::TermMonths;
        shown.message = LoanRefusalText(refusal);
        m_showRefusal(shown);
        return;
    }
    CPricingRule rule = m_model.Part(part).pricing;
    // Changing kinds starts a fresh rule. For example, a part priced on LPR opened with 公积金 gets a
    // default rule of kind Fund, which ticks 首期利率 only when the form's annual rate is exactly 0.0.
    if (rule.kind != kind) {
        rule = CPricingRule();
        rule.kind = kind;
        rule.priceBaseRate = fields.annualRate == 0.0;  // a form without a rate takes the priced one
    }
    CPricingDlg dialog(m_window, rule, m_model.Plan().firstPayDate, fields.termMonths);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const CPricedRates& priced = dialog.Priced();
    // The base rate is set only when the dialog priced one, while the rule is stored on every 确定.
    if (priced.hasBaseRate)
        m_model.SetBaseRate(part, priced.baseRate);
    m_model.SetPricing(part, dialog.Rule());
}
