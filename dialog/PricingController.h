// CPricingController: the 利率 menu's commands: a part's rate priced on the LPR or the 公积金 table,
// and the rate tables with their added values.
#pragma once

#include <QObject>
#include <functional>

#include "PlanModel.h"

class QWidget;

class CPricingController : public QObject {
    Q_OBJECT
public:
    /// Reads the form into the model like a command; false (with the fault shown) when it cannot.
    using FormReader = std::function<bool()>;
    /// The part the form shows, which pricing acts on.
    using PartOnScreen = std::function<int()>;

    /// Shows a refusal of the plan on its part and field.
    using RefusalShower = std::function<void(const CPlanRefusal&)>;

    CPricingController(QWidget* window, CPlanModel& model, FormReader readForm, PartOnScreen partOnScreen,
                       RefusalShower showRefusal);

public slots:
    void OnPriceLpr();
    void OnPriceFund();
    void OnRateTables();

private:
    /// Prices the part on screen with the pricing dialog of the kind: 确定 makes the dialog's rule
    /// the part's (priced afresh at every 计算) and, where it priced one, sets the base rate.
    void PricePart(EPricingKind kind);

    QWidget* m_window;
    CPlanModel& m_model;
    FormReader m_readForm;
    PartOnScreen m_partOnScreen;
    RefusalShower m_showRefusal;
};
