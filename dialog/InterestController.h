// CInterestController: 贷款 → 计息方式...: how the whole plan counts interest, and its 放款日.
#pragma once

#include <QObject>
#include <functional>

#include "PlanModel.h"

class QWidget;

class CInterestController : public QObject {
    Q_OBJECT
public:
    /// Reads the form into the model like a command; false (with the fault shown) when it cannot.
    using FormReader = std::function<bool()>;

    CInterestController(QWidget* window, CPlanModel& model, FormReader readForm);

public slots:
    /// Opens the 计息方式 dialog for the plan's first payment date; 确定 sets the setting for the
    /// next 计算.
    void OnInterestSetting();

private:
    QWidget* m_window;
    CPlanModel& m_model;
    FormReader m_readForm;
};
