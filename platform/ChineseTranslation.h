// Qt's own texts (message-box buttons, an edit's context menu) in Chinese, whatever the system's
// language.
#pragma once

class QCoreApplication;

/// Loads Qt's Chinese (China) translation into the application. False when it is not installed;
/// the framework's texts then stay English.
bool InstallChineseTranslation(QCoreApplication& app);
