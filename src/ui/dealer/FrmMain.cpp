// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dealer/FrmMain.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "base/ProgramName.h"
#include "base/TextUtil.h"
#include "base/Twips.h"
#include "dealer/DealerInfo.h"
#include "dealer/DealerLog.h"
#include "dealer/DealerSettings.h"
#include "image/Identity.h"
#include "qt/DealerDriver.h"
#include "qt/MessageBoxPrompter.h"
#include "text/Language.h"
#include "text/Startup.h"
#include "ui/common/Binding.h"
#include "ui/common/KeyFilters.h"
#include "ui/common/LabelledRows.h"
#include "ui/common/QtText.h"

namespace zephil {

namespace {

// Each label ends this gap left of its field.
constexpr int kLabelGapPixels = TwipsToPixels(50);

// The band choices of Combo1_1. ShowByData selects the entry at the index BandCode, so each
// entry's position is its band code.
const QStringList& BandEntries() {
    static const QStringList entries{
        QStringLiteral("UHF{430 - 440 MHz} VHF{144 - 148 MHz}"),
        QStringLiteral("UHF{400 - 490 MHz} VHF{136 - 174 MHz}"),
        QStringLiteral("UHF{430 - 440 MHz} VHF{144 - 146 MHz}"),
    };
    return entries;
}

// The texts the window sets at load, English and Chinese.
struct ControlText {
    const char* name;
    const char* english;
    const char* chinese;
};
// Command4 while no multi-write runs, and while one runs.
constexpr ControlText kMulWrite = {"Command4", "&MulWrite", "写入多台(&M)"};
constexpr ControlText kStopMulWrite = {"Command4", "Stop &MulWrite", "停止写入多台(&M)"};
// ApplyTexts sets these by object name. A name that finds no label, button or frame is skipped.
// Command4 starts with kMulWrite and is switched by ShowStartMulWrite.
constexpr ControlText kTexts[] = {
    {"Label4", "Radio Count:", "写入台数："},
    {"Label5", "Radio No.:", "当前台数："},
    kMulWrite,
    {"Command1", "&Read", "读出(&R)"},
    {"Command2", "&Write", "写入(&W)"},
    {"Command3", "E&xit", "退出(&X)"},
    {"Label2", "Area Code", "销售区号"},
    {"Label3", "Com Port:", "串口选择:"},
    {"Label1_0", "Radio Type", "机型"},
    {"Label1_1", "Frequency", "频段"},
    {"Label1_2", "Serial Number", "序列号"},
    {"Label1_3", "Producted Date", "出厂日期"},
    {"Label1_4", "Maintained Date", "维修日期"},
    {"Label1_5", "Maintained Description", "维修原因"},
    {"Label1_6", "RF FW", "主板固件"},
    {"Label1_14", "LCD FW", "LCD固件"},
    {"Label1_7", "Manufacture Code", "生产批号"},
    {"Label1_8", "User Code", "客户代码"},
    {"Label1_9", "Dealer Code", "经销商代码"},
    {"Label1_10", "Stock Date", "入库时间"},
    {"Label1_11", "Sell Date", "销售时间"},
    {"Label1_12", "Seller", "经手人"},
    {"Label1_13", "Program PassWord", "编程密码"},
    {"Check1", "Factory", "工厂模式"},
    {"Check2", "Stun", "遥晕"},
    {"Check3", "Kill", "遥毙"},
    {"Check8", "Freq. Set", "频段设置"},
    {"Frame1", "Radio Setting", "机器设置"},
    {"Frame2", "Dealer Information", "经销商信息"},
};

// Any language other than Chinese gets the English text.
QString TextIn(const ControlText& t, int lang) {
    return QString::fromUtf8(lang == kLangChinese ? t.chinese : t.english);
}

// A text box of the window: Text1(index) with its label, the field it shows
// and its length. Boxes of fields the tool never writes are disabled.
struct TextBox {
    int index;
    const char* label;
    // The DealerInfo string the box shows and stores, as a member pointer applied to shown_.
    std::string DealerInfo::*field;
    int maxLength;
    bool editable;
};
using I = DealerInfo;
// Frame1 (the radio's identity and settings) and Frame2 (dealer information),
// in the order the focus goes through them.
constexpr TextBox kRadioBoxes[] = {
    {1, "Label1_2", &I::SerialNumber, 16, false},   {2, "Label1_3", &I::ProductedDate, 16, false},
    {6, "Label1_7", &I::ManufactureCode, 8, false}, {0, "Label2", &I::AreaCode, 4, false},
    {5, "Label1_6", &I::RfFw, 16, false},           {13, "Label1_14", &I::LcdFw, 16, false},
    {7, "Label1_8", &I::UserCode, 4, false},
};
// Of the dealer boxes, only the maintenance date is not editable.
constexpr TextBox kDealerBoxes[] = {
    {8, "Label1_9", &I::DealerCode, 16, true},      {9, "Label1_10", &I::StockDate, 16, true},
    {10, "Label1_11", &I::SellDate, 16, true},      {11, "Label1_12", &I::Seller, 16, true},
    {3, "Label1_4", &I::MaintainedDate, 16, false},
};
// This box and its label are hidden after Build, but they stay bound, so the user code is still
// shown and stored.
constexpr int kUserCodeBox = 7;
constexpr int kPasswordBox = 12;
// The same limit of 4 is given to the password's alphabet and named in kPasswordRefused.
constexpr int kPasswordLength = 4;
// The password box's key filter can be bypassed (text set through the
// accessibility interface), so Write and MulWrite check the text again.
constexpr ControlText kPasswordRefused = {
    "", "The programming password takes at most 4 printable ASCII characters (letters, digits, signs).",
    "编程密码最多为4个可打印的ASCII字符（字母、数字、符号）。"};
// The maintenance description is cut to this many characters when shown.
constexpr int kDescriptionLength = 80;

// Index 7 gives "Text1_7".
QString BoxName(int index) {
    return QStringLiteral("Text1_%1").arg(index);
}

// Fixed-length fields are shown and taken back without trailing blanks and
// without what follows a NUL.
TextField TextOf(DealerInfo& record, std::string DealerInfo::*field) {
    // Both lambdas hold record by reference, so the record must outlive the binding; here it is
    // the member shown_.
    return {[&record, field] { return Q(CutAtNul(record.*field)); },
            [&record, field](const QString& text) { record.*field = CutAtNul(S(text)); }};
}

}  // namespace

// The order of these steps matters. Build creates the widgets and the timer that LoadPorts,
// ApplyTexts and ShowByData use, and the timer is started only once the ports are loaded.
FrmMain::FrmMain(Options options, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      options_(std::move(options)),
      lang_(options_.langIndex == kLangChinese ? kLangChinese : kLangEnglish) {
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(QString::fromLatin1(kDealerProgramName));
    // With no port source given, ports are read from the port numbers file. The watch then lets
    // ReShowComPort refill the list only when that file changes.
    if (!options_.ports) {
        portWatch_ = std::make_unique<PortChangeWatch>(PortNumbersFile());
        // The file path is captured by value, so the source does not reach back into the window.
        options_.ports = [file = PortNumbersFile()] {
            std::vector<ComPortEntry> ports;
            FillComPortList(ports, file);
            return ports;
        };
    }
    Prompter* prompter = options_.prompter;
    // A message-box prompter owned by the window is made only when none was passed in. prompter_
    // points to whichever one is in use.
    if (!prompter) {
        ownPrompter_ = std::make_unique<MessageBoxPrompter>(this);
        prompter = ownPrompter_.get();
    }
    prompter_ = prompter;

    // Load.
    info_ = options_.initialInfo ? options_.initialInfo() : InitDealerInfo(LocalToday());
    // The binding reads and writes shown_, never info_. This copy is what the boxes show until
    // ShowByData replaces it.
    shown_ = info_;
    driver_ = new DealerDriver(info_, block_, *prompter, *this, lang_, this);
    Build();
    // The status line starts empty; the driver fills it through ShowStatus.
    label6_->clear();
    LoadPorts();
    ApplyTexts();
    ShowLogLine();
    ShowByData(info_);
    reShowComPortTimer_->start();
}

FrmMain::~FrmMain() = default;

void FrmMain::Build() {
    binding_ = new Binding(this);
    // A label's text stays empty until ApplyTexts fills it by the label's object name.
    auto labelled = [this](QGroupBox* frame, const char* label, QWidget* control) {
        QLabel* l = NewRowLabel(this, QString::fromLatin1(label), {});
        l->setBuddy(control);
        AddRow(frame, l, control);
        return l;
    };
    // The frames use this window's 50-twip label gap instead of NewRowFrame's.
    auto newFrame = [this](const QString& name) {
        QGroupBox* frame = NewRowFrame(this, name, {});
        static_cast<QGridLayout*>(frame->layout())->setHorizontalSpacing(kLabelGapPixels);
        return frame;
    };
    // A box that is not editable is disabled together with its label.
    auto textBox = [this, &labelled](QGroupBox* frame, const TextBox& b) {
        QLineEdit* box = binding_->AddFreeText(BoxName(b.index), TextOf(shown_, b.field), b.maxLength);
        QLabel* label = labelled(frame, b.label, box);
        box->setEnabled(b.editable);
        label->setEnabled(b.editable);
        return box;
    };

    // Frame1: the radio, its settings and the multi-write group.
    QGroupBox* frame1 = newFrame(QStringLiteral("Frame1"));
    radioType_ = new QComboBox(this);
    radioType_->setObjectName(QStringLiteral("Combo1_0"));
    radioType_->addItem(QString::fromLatin1(kDealerRadioType));
    radioType_->setEnabled(false);
    labelled(frame1, "Label1_0", radioType_)->setEnabled(false);
    // The band list is not stored by the table: the exchange compares the
    // band chosen with the radio's (GetDataByShow answers the index).
    band_ = binding_->AddList(QStringLiteral("Combo1_1"), {[] { return -1; }, [](int) {}}, BandEntries());
    labelled(frame1, "Label1_1", band_);
    for (const TextBox& b : kRadioBoxes) textBox(frame1, b);
    binding_->Text(BoxName(kUserCodeBox))->hide();
    findChild<QLabel*>(QStringLiteral("Label1_8"))->hide();

    // Only printable single-byte characters go into the password: the
    // alphabet refuses the rest, and the clipboard keys; Enter moves on.
    QLineEdit* password = binding_->AddText(BoxName(kPasswordBox), TextOf(shown_, &I::RadioPassword),
                                            AsciiAlphabet(kPasswordLength));
    labelled(frame1, "Label1_13", password);
    // Enter in the password moves the focus on instead of reaching a button.
    connect(password, &QLineEdit::returnPressed, password, [password] { FocusNextField(password); });

    auto* checks = new QHBoxLayout;
    // Each check box is bound to the int field of DealerInfo paired with its object name.
    const std::pair<const char*, int DealerInfo::*> flags[] = {{"Check1", &I::FactoryFlag},
                                                               {"Check2", &I::StunFlag},
                                                               {"Check3", &I::KillFlag},
                                                               {"Check8", &I::FreqSetFlag}};
    for (const auto& [name, field] : flags) checks->addWidget(binding_->AddCheck(name, Field(shown_, field)));
    checks->addStretch();
    binding_->Check(QStringLiteral("Check1"))->hide();  // the factory mode is never the dealer's
    AddRow(frame1, nullptr, checks);

    auto* frame4 = new QGroupBox(this);
    frame4->setObjectName(QStringLiteral("Frame4"));
    auto* label4 = NewRowLabel(this, QStringLiteral("Label4"), {});
    auto* label5 = NewRowLabel(this, QStringLiteral("Label5"), {});
    // The count starts at 10 and takes only digits, up to kRadioCountLength of them.
    radioCount_ = new QLineEdit(QStringLiteral("10"), this);
    radioCount_->setObjectName(QStringLiteral("Text2_0"));
    InstallKeyFilter(radioCount_, DigitsAlphabet(kRadioCountLength));
    // Display only: ShowRadioNo fills it during a multi-write.
    radioNo_ = new QLineEdit(QStringLiteral("0"), this);
    radioNo_->setObjectName(QStringLiteral("Text2_1"));
    radioNo_->setMaxLength(kRadioCountLength);
    radioNo_->setEnabled(false);
    label4->setBuddy(radioCount_);
    // Both boxes are as wide as four zeros plus 12 pixels.
    const int countWidth = fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12;
    radioCount_->setFixedWidth(countWidth);
    radioNo_->setFixedWidth(countWidth);
    command4_ = new QPushButton(this);
    command4_->setObjectName(QStringLiteral("Command4"));
    label6_ = new QLabel(this);
    label6_->setObjectName(QStringLiteral("Label6"));
    auto* grid4 = new QGridLayout(frame4);
    grid4->setHorizontalSpacing(kLabelGapPixels);
    grid4->addWidget(label4, 0, 0);
    grid4->addWidget(radioCount_, 0, 1);
    grid4->addWidget(label5, 1, 0);
    grid4->addWidget(radioNo_, 1, 1);
    grid4->setColumnMinimumWidth(2, 12);
    // Command4 spans both count rows in column 3, after a 12-pixel spacer column. Label6 spans the
    // full width below them.
    grid4->addWidget(command4_, 0, 3, 2, 1);
    grid4->setColumnStretch(3, 1);
    grid4->addWidget(label6_, 2, 0, 1, 4);
    AddWideRow(frame1, frame4);

    // Frame2: what the dealer keeps in the radio, and its maintenance.
    QGroupBox* frame2 = newFrame(QStringLiteral("Frame2"));
    for (const TextBox& b : kDealerBoxes) textBox(frame2, b);
    // The description is disabled, yet GetDataByShow still reads its text back into the record.
    description_ = new QPlainTextEdit(this);
    description_->setObjectName(QStringLiteral("Text1_4"));
    description_->setEnabled(false);
    // The description takes the height the radio settings leave.
    description_->setMinimumHeight(fontMetrics().lineSpacing() * 4 + 12);
    auto* grid2 = static_cast<QGridLayout*>(frame2->layout());
    QLabel* descriptionLabel = labelled(frame2, "Label1_5", description_);
    descriptionLabel->setEnabled(false);
    descriptionLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    descriptionLabel->setWordWrap(true);
    // The row just added, the description's, takes the frame's spare height.
    grid2->setRowStretch(grid2->rowCount() - 1, 1);

    // The port and the buttons.
    combo2_ = new QComboBox(this);
    combo2_->setObjectName(QStringLiteral("Combo2"));
    combo2_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo2_->setMinimumContentsLength(24);
    auto* label3 = new QLabel(this);
    label3->setObjectName(QStringLiteral("Label3"));
    label3->setBuddy(combo2_);
    // With auto-default off, no button becomes the default when it takes the focus, so Enter does
    // not press it.
    auto button = [this](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    command4_->setAutoDefault(false);
    command1_ = button("Command1");
    command2_ = button("Command2");
    command3_ = button("Command3");
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(label3);
    bottom->addWidget(combo2_, 1);
    bottom->addSpacing(12);
    for (QPushButton* b : {command1_, command2_, command3_}) bottom->addWidget(b);

    auto* frames = new QHBoxLayout;
    frames->addWidget(frame1);
    frames->addWidget(frame2);
    logLine_ = new QLabel(this);
    logLine_->setObjectName(QStringLiteral("LogLine"));
    logLine_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    logLine_->setWordWrap(true);
    auto* top = new QVBoxLayout(this);
    top->addLayout(frames);
    top->addLayout(bottom);
    top->addWidget(logLine_);
    // The window takes its layout's size hint and cannot be resized.
    top->setSizeConstraint(QLayout::SetFixedSize);

    // The focus goes down the radio settings, then the dealer information,
    // then the port and the buttons.
    const QList<QWidget*> order{radioType_,
                                band_,
                                binding_->Text(BoxName(1)),
                                binding_->Text(BoxName(2)),
                                binding_->Text(BoxName(6)),
                                binding_->Text(BoxName(0)),
                                binding_->Text(BoxName(5)),
                                binding_->Text(BoxName(13)),
                                password,
                                binding_->Check(QStringLiteral("Check2")),
                                binding_->Check(QStringLiteral("Check3")),
                                binding_->Check(QStringLiteral("Check8")),
                                radioCount_,
                                command4_,
                                binding_->Text(BoxName(8)),
                                binding_->Text(BoxName(9)),
                                binding_->Text(BoxName(10)),
                                binding_->Text(BoxName(11)),
                                binding_->Text(BoxName(3)),
                                combo2_,
                                command1_,
                                command2_,
                                command3_};
    // Each call chains one widget to the next, giving the order listed above.
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

    reShowComPortTimer_ = new QTimer(this);
    reShowComPortTimer_->setObjectName(QStringLiteral("ReShowComPortTimer"));
    reShowComPortTimer_->setInterval(kReShowDealerPortInterval);
    connect(reShowComPortTimer_, &QTimer::timeout, this, &FrmMain::ReShowComPort);
    connect(combo2_, &QComboBox::activated, this, &FrmMain::Combo2_Click);
    connect(command1_, &QPushButton::clicked, this, &FrmMain::Command1_Click);
    connect(command2_, &QPushButton::clicked, this, &FrmMain::Command2_Click);
    // Exit only closes the window; closeEvent then stops the timer and closes the port.
    connect(command3_, &QPushButton::clicked, this, &QWidget::close);
    connect(command4_, &QPushButton::clicked, this, &FrmMain::Command4_Click);
}

void FrmMain::ApplyTexts() {
    for (const ControlText& t : kTexts) {
        QObject* control = findChild<QObject*>(QString::fromLatin1(t.name));
        if (auto* label = qobject_cast<QLabel*>(control))
            label->setText(TextIn(t, lang_));
        else if (auto* button = qobject_cast<QAbstractButton*>(control))
            button->setText(TextIn(t, lang_));
        else if (auto* frame = qobject_cast<QGroupBox*>(control))
            frame->setTitle(TextIn(t, lang_));
    }
}

// ---- ports ----------------------------------------------------------------

QString FrmMain::SetupFile() const {
    return options_.appFolder + QString::fromLatin1(kDealerSetupFile);
}

QString FrmMain::PortNumbersFile() const {
    return options_.appFolder + QString::fromLatin1(kMySetupFile);
}

// The port choice is resolved in steps. The saved port is read first, and the watch's Changed
// answer is dropped because the list is filled right after. ChooseDealerComPort then picks among
// the listed numbers, and 0 means none. In that case nothing is selected and nothing is written
// back.
void FrmMain::LoadPorts() {
    comPort_ = ReadDealerComPort(S(SetupFile()));
    if (portWatch_) portWatch_->Changed();
    FillPortList();
    std::vector<int> listed;
    for (const ComPortEntry& e : ports_) listed.push_back(e.number);
    comPort_ = ChooseDealerComPort(comPort_, listed);
    if (comPort_ == 0) {
        combo2_->setCurrentIndex(-1);
        return;
    }
    SelectPort(comPort_);
    WriteDealerComPort(S(SetupFile()), comPort_);
}

// The return value is true only when the list was rebuilt.
bool FrmMain::FillPortList() {
    std::vector<ComPortEntry> ports = options_.ports();
    const auto same = [](const ComPortEntry& a, const ComPortEntry& b) {
        return a.number == b.number && a.label() == b.label();
    };
    // An unchanged list is left alone, so an open drop-down is not disturbed.
    if (std::equal(ports.begin(), ports.end(), ports_.begin(), ports_.end(), same) &&
        combo2_->count() == static_cast<int>(ports.size()))
        return false;
    ports_ = std::move(ports);
    // Signals are blocked, so clearing and refilling reach no connected slot.
    const QSignalBlocker block(combo2_);
    combo2_->clear();
    for (const ComPortEntry& e : ports_) combo2_->addItem(e.label(), e.number);
    // After a rebuild nothing is selected; the callers select the port themselves.
    combo2_->setCurrentIndex(-1);
    // The drop-down shows the device and its description in full.
    combo2_->view()->setMinimumWidth(combo2_->view()->sizeHintForColumn(0) + 8);
    return true;
}

// A number that is not listed gives findData -1, which clears the selection.
void FrmMain::SelectPort(int number) {
    const QSignalBlocker block(combo2_);
    combo2_->setCurrentIndex(combo2_->findData(number));
}

bool FrmMain::InComPorts(int n) const {
    return std::any_of(ports_.begin(), ports_.end(), [n](const ComPortEntry& e) { return e.number == n; });
}

// The timer calls this. Without a watch, it tries every tick, and FillPortList keeps an unchanged
// list as it is. An empty list sets the port to 0. If the port vanished, the first listed port is
// used for now but not saved.
void FrmMain::ReShowComPort() {
    if (portWatch_ && !portWatch_->Changed()) return;
    FillPortList();
    if (ports_.empty()) {
        comPort_ = 0;
        return;
    }
    // The port in use stays chosen while it is present; the choice that
    // follows a vanished port is not remembered in the file.
    if (!InComPorts(comPort_)) comPort_ = ports_.front().number;
    SelectPort(comPort_);
}

// A negative index or a port number of 0 or below is ignored. A valid choice is saved to the setup
// file at once.
void FrmMain::Combo2_Click(int index) {
    if (index < 0) return;
    const int number = combo2_->itemData(index).toInt();
    if (number <= 0) return;
    comPort_ = number;
    WriteDealerComPort(S(SetupFile()), comPort_);
}

// If the port is not listed (0, for example), the device path stays empty.
void FrmMain::UsePort() {
    QString device;
    for (const ComPortEntry& e : ports_)
        if (e.number == comPort_) device = e.devicePath;
    driver_->SetDevice(device, comPort_);
}

// ---- the buttons ------------------------------------------------------------

void FrmMain::Command1_Click() {
    UsePort();
    driver_->Start(DealerOperation::Read);
}

// The password is tried on a scratch record with the field's own rules, and an empty answer means
// it fits. Otherwise the user is warned and the password box is selected for editing.
bool FrmMain::PasswordFits() {
    QLineEdit* box = binding_->Text(BoxName(kPasswordBox));
    DealerInfo probe;
    if (SetDealerFieldText(probe, *FindDealerField("RadioPassword"), CutAtNul(S(box->text()))).empty())
        return true;
    Prompter& prompter = options_.prompter ? *options_.prompter : *ownPrompter_;
    prompter.message(S(TextIn(kPasswordRefused, lang_)), Icon::Warning);
    box->setFocus();
    box->selectAll();
    return false;
}

void FrmMain::Command2_Click() {
    if (!PasswordFits()) return;
    UsePort();
    driver_->Start(DealerOperation::Write);
}

// While a multi-write runs, the button (then labelled Stop MulWrite) hands MulWrite to the driver
// again, skipping every check below.
void FrmMain::Command4_Click() {
    if (driver_->Exchange().Operation() == DealerOperation::MulWrite) {
        driver_->Start(DealerOperation::MulWrite);
        return;
    }
    if (!PasswordFits()) return;
    // Text that is not a number converts to 0. So an empty box or "abc" beeps and returns to the
    // count box.
    const long count = radioCount_->text().trimmed().toLong();
    if (count < 1) {
        // Nothing to write: the count box wants a number of radios.
        QApplication::beep();
        radioCount_->setFocus();
        radioCount_->selectAll();
        return;
    }
    // An empty password box blanks the password of every radio of the series;
    // Enter in the question must not do that.
    const bool blank = binding_->Text(BoxName(kPasswordBox))->text().isEmpty();
    // Only the window's own prompter can make Cancel the default; a prompter passed in is asked as
    // it is.
    if (blank && ownPrompter_) ownPrompter_->CancelIsDefaultNext();
    if (blank &&
        prompter_->ask(lang_ == kLangChinese ? "编程密码为空：将清除每台对讲机的编程密码。是否继续？"
                                             : "The password box is empty: the programming password of every "
                                               "radio will be cleared. Go on?",
                       Buttons::OkCancel, Icon::Warning) != Answer::Ok)
        return;
    UsePort();
    // The log line is reset, because RadioOutcome may have replaced it with an error.
    ShowLogLine();
    driver_->Start(DealerOperation::MulWrite, count);
}

void FrmMain::ShowLogLine() {
    logLine_->setText(
        (lang_ == kLangChinese ? QStringLiteral("写入多台记录文件：") : QStringLiteral("MulWrite log: ")) +
        QDir::toNativeSeparators(LogFile()));
}

QString FrmMain::LogFile() const {
    return options_.appFolder + QString::fromLatin1(kDealerLogFile);
}

// Each radio's outcome is appended with the local time. If the append fails, the error stays on
// the log line until ShowLogLine runs again.
void FrmMain::RadioOutcome(const DealerRadioOutcome& outcome) {
    const std::string error = AppendDealerLog(S(LogFile()), DealerLogRow(outcome, IsoLocalTime()));
    if (error.empty()) return;
    logLine_->setText((lang_ == kLangChinese ? QStringLiteral("无法写入记录文件：")
                                             : QStringLiteral("The log could not be written: ")) +
                      Q(error));
}

// ---- the exchange's window ----------------------------------------------------

void FrmMain::ShowByData(const DealerInfo& info) {
    // shown_ is replaced before Show, because the binding's getters read it.
    shown_ = info;
    binding_->Show([&] {
        // A radio with an erased band byte shows no band until the user picks one.
        band_->setCurrentIndex(info.BandCode >= 0 && info.BandCode < band_->count() ? info.BandCode : -1);
    });
    // A model name that is not in the list selects entry 0.
    radioType_->setCurrentIndex(std::max(0, radioType_->findText(Q(ModelDisplayNameOf(info.RadioModel)))));
    description_->setPlainText(Q(CutAtNul(info.MaintainedDescription)).left(kDescriptionLength));
}

// Store writes the boxes into shown_, which then replaces info. Band and model are kept from the
// caller's record, since no box edits them. The description comes from its box, and both firmware
// texts go through ParseVersionText. The band index is returned, or -1 when none is chosen.
int FrmMain::GetDataByShow(DealerInfo& info) {
    binding_->Store();
    const int band = info.BandCode;
    const std::string model = info.RadioModel;
    const std::string description = CutAtNul(S(description_->toPlainText()));
    info = shown_;
    info.BandCode = band;
    info.RadioModel = model;
    info.MaintainedDescription = description;
    info.RfFw = ParseVersionText(info.RfFw);
    info.LcdFw = ParseVersionText(info.LcdFw);
    return band_->currentIndex();
}

// A true argument enables Read and Write, clears the radio number and status, and shows MulWrite.
// A false argument disables Read and Write and shows Stop MulWrite. Either way the argument is
// returned.
bool FrmMain::ShowStartMulWrite(bool multiWriteRunning) {
    command1_->setEnabled(multiWriteRunning);
    command2_->setEnabled(multiWriteRunning);
    if (multiWriteRunning) {
        radioNo_->clear();
        label6_->clear();
        command4_->setText(TextIn(kMulWrite, lang_));
        return true;
    }
    command4_->setText(TextIn(kStopMulWrite, lang_));
    return false;
}

void FrmMain::ShowRadioNo(const std::string& text) {
    radioNo_->setText(Q(text));
}

void FrmMain::ShowStatus(const std::string& text) {
    label6_->setText(Q(text));
}

// ---- window -------------------------------------------------------------------

void FrmMain::showEvent(QShowEvent* event) {
    // The window is centred on its screen and Read gets the focus only on the first show.
    QWidget::showEvent(event);
    if (centred_) return;
    centred_ = true;
    if (QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    command1_->setFocus();
}

void FrmMain::closeEvent(QCloseEvent* event) {
    // The timer stops and the port closes before the window closes, so no later tick refills the
    // port list.
    reShowComPortTimer_->stop();
    driver_->Port().Close();
    QWidget::closeEvent(event);
}

}  // namespace zephil
