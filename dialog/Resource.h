// Ids of the dialog templates, their controls, the icon, the About string and menu command.
#pragma once

inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDS_ABOUTBOX = 101;
inline constexpr int IDD_TESSVALE_DIALOG = 102;
inline constexpr int IDR_MAINFRAME = 128;
inline constexpr unsigned IDM_ABOUTBOX = 0x0010;

inline constexpr int IDC_LOAN_AMOUNT = 1000;
inline constexpr int IDC_TERM_MONTHS = 1001;
inline constexpr int IDC_ANNUAL_RATE = 1002;
inline constexpr int IDC_NEW_RATE = 1003;
inline constexpr int IDC_REPAY_METHOD = 1007;
inline constexpr int IDC_FIRST_PAY_DATE = 1008;
inline constexpr int IDC_LAST_PAY_DATE = 1009;
inline constexpr int IDC_PREPAY_AMOUNT = 1010;
inline constexpr int IDC_PREPAY_DATE = 1011;
inline constexpr int IDC_SUBMIT_PREPAY = 1012;
inline constexpr int IDC_CALCULATE = 1013;
inline constexpr int IDC_CLEAR = 1014;
inline constexpr int IDC_REDUCE_MONTHS = 1015;
inline constexpr int IDC_PREPAY_MODE = 1016;
inline constexpr int IDC_AUTO_ADJUST = 1017;
inline constexpr int IDC_RATE_CHANGE_DATE = 1018;
inline constexpr int IDC_SUBMIT_RATE = 1020;

/// The About item of the window menu; "A" is its mnemonic.
inline constexpr const char* ABOUT_MENU_TEXT = "关于 Tessvale(&A)...";
