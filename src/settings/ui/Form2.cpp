/*
 * Builds the settings dialog and keeps its controls in step with SettingsForm's fields, which hold
 * the state every action works on. bindFields makes three tables that pair each text box, list and
 * check box with a member pointer into SettingsFormFields. takeFields copies the controls into the
 * fields, and showFields copies the fields back into the controls. Every button, clickable
 * caption, menu item and the output folder box's double click runs its SettingsForm action through
 * act, so the action sees what is on screen and only the fields it changed are redrawn. The
 * controls must be built before they are bound, and Main loads the form before the first full
 * showFields.
 */
#include "settings/ui/Form2.h"

#include "common/ui/Placement.h"
#include "common/ui/TextBox.h"
#include "common/ui/WindowMetrics.h"
#include "common/ui/WindowWait.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include <utility>

namespace {

// The client area, in twips; the board frame starts at its bottom edge.
constexpr int kClientWidth = 7815;
constexpr int kClientHeight = 4680;

// Pixels of the design.
constexpr int kMargin = 8;
constexpr int kRowHeight = 22;
constexpr int kFieldLeft = 104;
constexpr int kFieldRight = 512;
constexpr int kButtonWidth = 64;
constexpr int kColumnWidth = 82;

// Each box is one design row (22 px) high; the caller gives its left, top and width in client
// pixels.
QLineEdit* textBox(const char* name, QWidget* parent, int left, int top, int width)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(left, top, width, kRowHeight);
    return box;
}

QComboBox* list(const char* name, const QStringList& entries, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->addItems(entries);
    return combo;
}

// Sits 2 px below the row's top so it lines up with the 22 px boxes on the same row, then is sized
// to fit its caption.
QCheckBox* checkBox(const char* name, const QString& caption, QWidget* parent, int left, int top)
{
    auto* check = new QCheckBox(caption, parent);
    check->setObjectName(QLatin1String(name));
    check->move(left, top + 2);
    check->adjustSize();
    return check;
}

// A caption the user clicks to pick the value of the box beside it.
QPushButton* clickableLabel(const char* name, const QString& caption, QWidget* parent, int left, int top)
{
    auto* label = plainButton(name, caption, parent);
    label->setFlat(true);
    label->setStyleSheet(QStringLiteral("text-align: left; padding: 0;"));
    // Reaches to 4 px short of the field column. From left 8 the width is 104 - 8 - 4 = 92; from
    // left 26 (View-II, beside its check box) it is 74.
    label->setGeometry(left, top, kFieldLeft - left - 4, kRowHeight);
    return label;
}

QLabel* label(const QString& caption, QWidget* parent, int left, int top, int width)
{
    auto* text = new QLabel(caption, parent);
    text->setGeometry(left, top, width, kRowHeight);
    return text;
}

// Item data role that marks an entry showInList added for a value outside the list.
constexpr int kExtraEntry = Qt::UserRole;

// The entry equal to the value; a value that is none of the list's entries
// is shown as it is, as an entry of its own (none for an empty value), so
// that what was not touched is saved as it was.
void showInList(QComboBox* combo, const QString& value)
{
    // Entries added for an earlier value are removed first, walking backwards so that a removal
    // does not shift the indexes still to visit. Without this, each unknown value shown would
    // leave one more entry behind.
    for (int i = combo->count() - 1; i >= 0; --i) {
        if (combo->itemData(i, kExtraEntry).toBool())
            combo->removeItem(i);
    }
    // An editable list (the BBS ID) can hold any text, so no extra entry is added to it.
    if (combo->isEditable()) {
        Select_Combo_Item(combo, value);
        return;
    }
    // E.g. with entries A and B and the value C, C is added as entry 2 and marked; a later showing
    // of A removes it and selects entry 0. An empty value that is not found leaves index -1, so
    // currentText is "" and takeFields reads back "".
    int entry = combo->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (entry < 0 && !value.isEmpty()) {
        combo->addItem(value);
        entry = combo->count() - 1;
        combo->setItemData(entry, true, kExtraEntry);
    }
    combo->setCurrentIndex(entry);
}

} // namespace

// Order matters here. The menu bar's height sets the window size and the top margin that
// buildControls reads. buildBoard places its frame at the finished height(). bindFields needs the
// control pointers that the build steps fill in, and the event filters need both boxes to exist.
Form2::Form2(Context& context, SettingsWindows windows, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , form_(context, std::move(windows))
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("設定"));
    setFont(proportionalGothic(9));
    auto* menuBar = new QMenuBar(this);
    buildMenus(menuBar);
    const int menuHeight = menuBar->sizeHint().height();
    // The menu bar is placed by hand rather than by a layout, so it is given the full width at the
    // top, and the fixed size adds its height to the client height.
    menuBar->setGeometry(0, 0, twipsToPixels(kClientWidth), menuHeight);
    setFixedSize(twipsToPixels(kClientWidth), menuHeight + twipsToPixels(kClientHeight));
    // The top margin is how buildControls finds where the client area starts below the menu bar.
    setContentsMargins(0, menuHeight, 0, 0);
    buildControls();
    buildBoard();
    bindFields();
    // Double clicks on the output folder box and focus entering the viewer box are handled in
    // eventFilter.
    for (QWidget* box : { static_cast<QWidget*>(text1_0_), static_cast<QWidget*>(imgViewSoft_) })
        box->installEventFilter(this);
}

void Form2::Main()
{
    // The form is filled first, so the full showFields that follows draws every control from the
    // loaded values.
    form_.Main();
    showFields();
    centre();
    showAndWait(*this, true);
}

void Form2::centre()
{
    if (parentWidget())
        Center_Over(this, parentWidget());
    else
        Center_On_Screen(this);
}

void Form2::buildControls()
{
    const int top = contentsMargins().top();
    auto* client = new QWidget(this);
    // The client widget covers the window below the menu bar. Every visible control is its child,
    // placed in design pixels from its top-left corner.
    client->setGeometry(0, top, width(), height() - top);

    auto* picture1 = new QFrame(client);
    picture1->setObjectName(QStringLiteral("Picture1"));
    picture1->setFrameShape(QFrame::HLine);
    picture1->setGeometry(0, 0, width(), 1);

    auto* label5 = label(QStringLiteral(" MSエクスプローラ 「送る」"), client, kMargin, 8, 160);
    label5->setObjectName(QStringLiteral("Label5"));
    command6_ = plainButton("Command6", QStringLiteral("登録"), client);
    command6_->setGeometry(170, 8, kButtonWidth, kRowHeight + 2);
    autoConvCheck_ = checkBox("Auto_Conv_Check", QStringLiteral("自動変換"), client, 246, 8);
    auto* command2 = plainButton("Command2", QStringLiteral("保存"), client);
    // Save and close end flush with the field column's right edge: close at 512 - 64 = 448, and
    // save 6 px to its left at 512 - 128 - 6 = 378.
    command2->setGeometry(kFieldRight - 2 * kButtonWidth - 6, 8, kButtonWidth, kRowHeight + 2);
    auto* command3 = plainButton("Command3", QStringLiteral("閉"), client);
    command3->setGeometry(kFieldRight - kButtonWidth, 8, kButtonWidth, kRowHeight + 2);

    auto* label1 = clickableLabel("Label1_0", QStringLiteral(" 出力ﾌｫﾙﾀﾞ *"), client, kMargin, 40);
    text1_0_ = textBox("Text1_0", client, kFieldLeft, 40, kFieldRight - kFieldLeft);
    auto* label2 = clickableLabel("Label2_0", QStringLiteral(" 出力ﾌﾟﾘﾝﾀ *"), client, kMargin, 66);
    text2_ = textBox("Text2", client, kFieldLeft, 66, kFieldRight - kFieldLeft);

    auto* frame1 = new QGroupBox(QStringLiteral("変換属性の指定"), client);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setGeometry(kMargin, 94, kFieldRight - kMargin, 96);
    // Each column pairs a caption with its list, built from SettingsForm's fixed entry lists; the
    // member pointers are assigned as the array is built.
    const std::pair<QString, QComboBox*> columns[] = {
        { QStringLiteral("ファイル名"), combo1_ = list("Combo1", SettingsForm::kNameModes, frame1) },
        { QStringLiteral("ﾌｫｰﾏｯﾄ"), combo2_ = list("Combo2", SettingsForm::kFormats, frame1) },
        { QStringLiteral("圧縮形式"), combo3_ = list("Combo3", SettingsForm::kCompressions, frame1) },
        { QStringLiteral("解像度dpi"), combo4_ = list("Combo4", SettingsForm::kResolutions, frame1) },
        { QStringLiteral("カラー"), combo5_ = list("Combo5", SettingsForm::kColors, frame1) },
        { QStringLiteral("NAME FEP"), combo6_ = list("Combo6", SettingsForm::kNameFeps, frame1) },
    };
    // Columns step 82 px from 8, so the lists sit at 8, 90, 172, 254, 336 and 418. Each is 78
    // wide, so the last ends at 496, inside the 504 px frame.
    int left = kMargin;
    for (const auto& [caption, combo] : columns) {
        label(caption, frame1, left, 18, kColumnWidth - 4);
        combo->setGeometry(left, 40, kColumnWidth - 4, kRowHeight);
        left += kColumnWidth;
    }
    checkFileDate_ = checkBox("Check_File_Date", QStringLiteral("日付付きファイル名"), frame1, kMargin, 66);
    // OCR starts under the third column (2 * 82 + 8 = 172). The language caption sits under the
    // fifth column at 336, and its box at 372, 120 wide, ends at 492.
    checkOcr_ = checkBox("Check_Ocr", QStringLiteral("文字認識(OCR)"), frame1, 2 * kColumnWidth + kMargin, 66);
    label(QStringLiteral("言語"), frame1, 4 * kColumnWidth + kMargin, 66, 36);
    ocrLanguages_ = textBox("Text_Ocr_Languages", frame1, 4 * kColumnWidth + kMargin + 36, 66, 2 * kColumnWidth - 44);

    auto* label6 = clickableLabel("Label6", QStringLiteral(" PDF Security*"), client, kMargin, 198);
    pdfAngoSoft_ = textBox("PDF_ANGO_SOFT_", client, kFieldLeft, 198, kFieldRight - kFieldLeft - kButtonWidth - 6);
    auto* command4 = plainButton("Command4", QStringLiteral("設定"), client);
    command4->setGeometry(kFieldRight - kButtonWidth, 198, kButtonWidth, kRowHeight + 2);

    // These check boxes have no caption; the caption that goes with each starts 18 px to its
    // right.
    imgViewCheck_ = checkBox("IMG_View_Check", QString(), client, kMargin, 226);
    auto* label4 = clickableLabel("Label4", QStringLiteral(" View-II *"), client, kMargin + 18, 226);
    imgViewSoft_ = textBox("IMG_VIEW_SOFT_", client, kFieldLeft, 226, kFieldRight - kFieldLeft);

    checkMailTo_ = checkBox("Check_MailTo", QString(), client, kMargin, 254);
    label(QStringLiteral(" メールTo"), client, kMargin + 18, 254, kFieldLeft - kMargin - 18)
        ->setObjectName(QStringLiteral("Label3_3"));
    text3_ = textBox("Text3", client, kFieldLeft, 254, kFieldRight - kFieldLeft - kButtonWidth - 6);
    auto* command1 = plainButton("Command1", QStringLiteral("設定"), client);
    command1->setGeometry(kFieldRight - kButtonWidth, 254, kButtonWidth, kRowHeight + 2);

    statusBar1_ = new QLabel(client);
    statusBar1_->setObjectName(QStringLiteral("StatusBar1"));
    statusBar1_->setFrameShape(QFrame::Panel);
    statusBar1_->setFrameShadow(QFrame::Sunken);
    statusBar1_->setGeometry(0, client->height() - kRowHeight, width(), kRowHeight);

    // Each click goes through act, so the action works on what is on screen and its results are
    // redrawn.
    connect(command6_, &QPushButton::clicked, this, [this] { act([this] { form_.sendTo(); }); });
    connect(command2, &QPushButton::clicked, this, [this] { act([this] { form_.save(); }); });
    // Close only hides, without act: no field is taken and nothing is saved, and hiding ends the
    // wait in Main.
    connect(command3, &QPushButton::clicked, this, &QWidget::hide);
    connect(label1, &QPushButton::clicked, this, [this] { act([this] { form_.pickOutputFolder(); }); });
    connect(label2, &QPushButton::clicked, this, [this] { act([this] { form_.pickPrinter(); }); });
    connect(label6, &QPushButton::clicked, this, [this] { act([this] { form_.pickPdfSecurityTool(); }); });
    connect(label4, &QPushButton::clicked, this, [this] { act([this] { form_.pickViewer(); }); });
    connect(command4, &QPushButton::clicked, this, [this] { act([this] { form_.pdfSecuritySettings(); }); });
    connect(command1, &QPushButton::clicked, this, [this] { act([this] { form_.mailProgram(); }); });
    // activated fires only when the user makes a choice, not when showInList sets the index, so
    // redrawing the fields never reruns formatChosen.
    connect(
        combo2_, &QComboBox::activated, this, [this] { act([this] { form_.formatChosen(combo2_->currentText()); }); });
}

void Form2::buildBoard()
{
    // y = height() puts the frame's top exactly at the fixed window's bottom edge.
    auto* frame2 = new QGroupBox(QStringLiteral("BQ BBS 転送 UpLoad *起動"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    frame2->setGeometry(kMargin, height(), kFieldRight - kMargin, 150);
    checkBqMain_ = checkBox("Check_BQ_main", QStringLiteral("有効"), frame2, 400, 0);
    // Hidden, yet bound in bindFields, so its field is still shown into it and taken from it.
    checkBqMain_->hide();
    label(QStringLiteral(" Http cgi"), frame2, kMargin, 18, 90);
    bqUrl_ = textBox("Text1_5", frame2, 100, 18, 390);
    label(QStringLiteral(" User ID"), frame2, kMargin, 44, 90);
    bqId_ = textBox("Text1_6", frame2, 100, 44, 150);
    auto* command5 = plainButton("Command5", QStringLiteral("認証"), frame2);
    command5->setGeometry(260, 44, kButtonWidth, kRowHeight);
    plainButton("Command7", QStringLiteral("開く"), frame2)->setGeometry(330, 44, kButtonWidth, kRowHeight);
    label(QStringLiteral(" User Passwd +"), frame2, kMargin, 70, 90);
    bqPwd_ = textBox("Text1_7", frame2, 100, 70, 150);
    bqPwd_->setEchoMode(QLineEdit::Password);
    label(QStringLiteral(" BBS 種類"), frame2, kMargin, 96, 60);
    bbsType_ = list("Combo_BBS_Type_0", SettingsForm::kBbsTypes, frame2);
    bbsType_->setGeometry(70, 96, 70, kRowHeight);
    label(QStringLiteral(" BBS 位置"), frame2, 150, 96, 60);
    bbsPosition_ = list("Combo_BBS_POSITION_0", SettingsForm::kBbsPositions, frame2);
    bbsPosition_->setGeometry(212, 96, 70, kRowHeight);
    label(QStringLiteral(" BBS ID *年度"), frame2, 290, 96, 90);
    bbsId_ = list("Combo_BBS_ID_0", SettingsForm::kBbsIds, frame2);
    // Editable, so showInList passes its value to Select_Combo_Item, and takeFields reads whatever
    // text was typed.
    bbsId_->setEditable(true);
    bbsId_->setGeometry(382, 96, 100, kRowHeight);
    label(QStringLiteral(" BBS 名"), frame2, kMargin, 122, 90);
    bbsName_ = textBox("Text1_1", frame2, 100, 122, 150);
    connect(command5, &QPushButton::clicked, this, [this] { act([this] { form_.pickViewer(); }); });
}

void Form2::buildMenus(QMenuBar* menuBar)
{
    // Makes a menu action on the owner (the bar itself or a submenu) that runs the given
    // SettingsForm member through act. The member pointer is captured by value, so each item keeps
    // its own action.
    const auto item = [this](QWidget* owner, const QString& caption, void (SettingsForm::*action)()) {
        auto* menuItem = new QAction(caption, owner);
        owner->addAction(menuItem);
        connect(menuItem, &QAction::triggered, this, [this, action] { act([this, action] { (form_.*action)(); }); });
        return menuItem;
    };
    item(menuBar, QStringLiteral("【GS-Setup】"), &SettingsForm::ghostscriptSetup);
    // Built but hidden; it would run the same action as GS-Setup.
    item(menuBar, QStringLiteral("【GS.EXEの指定】"), &SettingsForm::ghostscriptSetup)->setVisible(false);
    item(menuBar, QStringLiteral("【プリンタの設定】"), &SettingsForm::printerSettings);
    QMenu* download = menuBar->addMenu(QStringLiteral("Download - PDF Viewer"));
    item(download, QStringLiteral("Adobe"), &SettingsForm::downloadAdobe);
    item(download, QStringLiteral("xChange"), &SettingsForm::downloadXChange);
    item(menuBar, QStringLiteral("PDFセキュリティ"), &SettingsForm::pdfSecurityTool);
    item(menuBar, QStringLiteral("DeskTop"), &SettingsForm::desktopIcon);
}

// Each pair ties a SettingsFormFields member to the control that shows it, and showFields and
// takeFields walk the tables in this order. This must run after the build steps, which set the
// control pointers.
void Form2::bindFields()
{
    using F = SettingsFormFields;
    textBoxes_ = { { &F::outputFolder, text1_0_ }, { &F::printer, text2_ }, { &F::pdfAngoSoft, pdfAngoSoft_ },
        { &F::viewer, imgViewSoft_ }, { &F::mailTo, text3_ }, { &F::bqUrl, bqUrl_ }, { &F::bqId, bqId_ },
        { &F::bqPwd, bqPwd_ }, { &F::bbsName, bbsName_ }, { &F::ocrLanguages, ocrLanguages_ } };
    lists_ = { { &F::nameMode, combo1_ }, { &F::format, combo2_ }, { &F::compression, combo3_ },
        { &F::resolution, combo4_ }, { &F::color, combo5_ }, { &F::nameFep, combo6_ }, { &F::bbsType, bbsType_ },
        { &F::bbsPosition, bbsPosition_ }, { &F::bbsId, bbsId_ } };
    checkBoxes_ = { { &F::autoConv, autoConvCheck_ }, { &F::fileDate, checkFileDate_ }, { &F::imgView, imgViewCheck_ },
        { &F::mailToCheck, checkMailTo_ }, { &F::bqMain, checkBqMain_ }, { &F::ocr, checkOcr_ } };
}

void Form2::act(const std::function<void()>& action)
{
    takeFields();
    // The snapshot is taken after takeFields, so it holds the user's values as the action found
    // them; a field counts as changed only if the action itself altered it.
    const SettingsFormFields before = form_.fields();
    action();
    // Waits inside an action let events run, and with them the user's edits
    // of other controls: those stay.
    showFields(&before);
}

void Form2::showFields(const SettingsFormFields* before)
{
    const SettingsFormFields& f = form_.fields();
    // With no snapshot, every field counts as changed.
    const auto changed = [&](auto SettingsFormFields::*field) { return !before || f.*field != before->*field; };
    // The title and the 登録 button's caption are redrawn every time, outside the change check.
    setWindowTitle(f.caption);
    command6_->setText(f.sendToCaption);
    for (const auto& [field, box] : textBoxes_) {
        if (changed(field))
            box->setText(f.*field);
    }
    for (const auto& [field, combo] : lists_) {
        if (changed(field))
            showInList(combo, f.*field);
    }
    for (const auto& [field, check] : checkBoxes_) {
        if (changed(field))
            check->setChecked(f.*field);
    }
}

void Form2::takeFields()
{
    // A list's value is its current text. For a non-editable list with no current entry that is
    // ""; for the editable BBS ID it is the typed text.
    SettingsFormFields& f = form_.fields();
    for (const auto& [field, box] : textBoxes_)
        f.*field = box->text();
    for (const auto& [field, combo] : lists_)
        f.*field = combo->currentText();
    for (const auto& [field, check] : checkBoxes_)
        f.*field = check->isChecked();
}

bool Form2::eventFilter(QObject* watched, QEvent* event)
{
    // The double click is consumed (true is returned), so the box does not also handle it itself.
    if (watched == text1_0_ && event->type() == QEvent::MouseButtonDblClick) {
        act([this] { form_.openOutputFolder(); });
        return true;
    }
    // Selecting all the text is put off to the next pass of the event loop, so that input handled
    // after the focus change does not undo the selection. The focus event itself still passes on.
    if (watched == imgViewSoft_ && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, imgViewSoft_, [this] { TBox_SelAll(imgViewSoft_); });
    return QDialog::eventFilter(watched, event);
}
