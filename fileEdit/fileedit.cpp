/*
 * Builds the label editor page around a GraphicsScene that the page creates without a parent and
 * deletes in its destructor. Commands leave the page as addItems and setItemStatus signals to the
 * scene. The scene's curSelectItem signal comes back to showItemAdvancedWidget, which builds each
 * kind's panel in the Advanced stack on first use and points the General tab at the item. Before
 * loading anything, the constructor copies the process-wide serial buffer size and serial table;
 * restoreSerialState puts them back exactly once, either on OK or To Print before the result
 * signals, or in the destructor. The external data panel is tracked by a pointer that its
 * destroyed signal sets back to null.
 */
#include "fileedit.h"
#include "ui_fileedit.h"

#include "accesslevel.h"
#include "barcodesetwidget.h"
#include "edittrace.h"
#include "externdatamanage.h"
#include "externdatamanagewidget.h"
#include "externfilecache.h"
#include "filesave.h"
#include "generalsetwidget.h"
#include "graphicsview.h"
#include "imagesetwidget.h"
#include "inputcontext.h"
#include "itemtypes.h"
#include "mymessagebox.h"
#include "mystandardtoolbtn.h"
#include "pagegate.h"
#include "serialnumsetwidget.h"
#include "shellresources.h"
#include "shiftcodeset.h"
#include "styledbackground.h"
#include "textsetwidget.h"
#include "timesetwidget.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QScrollArea>
#include <QScroller>
#include <QVBoxLayout>

namespace {

// The 1200-unit label height in 269 pixels.
const qreal ViewScale = 269.0 / 1200.0;
// This is the width cap for the text, time, serial number and shift code panels; the barcode panel
// takes the General area's width minus 2, and the image panel has no cap.
const int PanelMaximumWidth = 274;

// External Data Manager while its panel is open.
const char OpenPanelButtonStyle[] = "QToolButton{background-color:rgb(11, 224, 80);color:white;border:none;"
                                    "border-radius:8px;}QToolButton:pressed{background-color:darkgray;border:none;}";

// "Spray/abc.spr" gives "abc".
QString baseName(const QString &path)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    // A name without '/' is kept whole, since -1 + 1 gives 0. "a.b.spr" gives "a.b", and a name
    // with no dot is returned unchanged.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

// Square icons: side sets both width and height.
void setButtonIcon(QAbstractButton *button, const char *image, int side)
{
    button->setIcon(resourceIcon(QLatin1String(image)));
    button->setIconSize(QSize(side, side));
}

} // namespace

FileEdit::FileEdit(const QString &filePath, int mode, QWidget *parent)
    : QWidget(parent)
    , m_mode(mode)
    , ui(new Ui::FileEdit)
{
    // The window flags change before the form is built: each change restyles every widget the page holds.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window);
    // Frameless and without Qt::Window: a child drawn over its parent.
    setWindowFlags(Qt::FramelessWindowHint);
    ui->setupUi(this);
    initUi();
    // Taken before the label is read: reading it sets them.
    m_keptSerialBufferSize = m_serialDataBufferSize;
    m_keptSerialTable = serialExternTable;
    // Clear Buffer empties the kept copy as well, so that restoreSerialState does not bring the
    // cleared rows back.
    connect(this, &FileEdit::clearBuffer, this, [this] { m_keptSerialTable.clear(); });
    if (!filePath.isEmpty()) {
        // A new label (empty path) is never read, and m_labelRead stays true.
        m_labelRead = view()->loadSprFile(filePath);
        m_filePath = filePath;
    }
    // Only NewFile keeps To Print.
    if (m_mode != NewFile)
        ui->toPrintBtn->hide();
    // A page that openLabel will not show asks for no level.
    if (m_labelRead)
        checkAccessLevel();
}

// A failed editor was never shown, so it is deleted at once instead of being closed.
FileEdit *FileEdit::openLabel(const QString &filePath, int mode, QWidget *parent)
{
    auto *editor = new FileEdit(filePath, mode, parent);
    if (editor->m_labelRead)
        return editor;
    delete editor;
    return nullptr;
}

FileEdit::~FileEdit()
{
    // The base class deletes the children after this body, the external data panel among them: its destroyed
    // signal must not reach this page any more, nor may the scene, which outlives the page.
    if (m_externDataManageWidget)
        disconnect(m_externDataManageWidget, nullptr, this, nullptr);
    disconnect(m_scene, nullptr, this, nullptr);
    // Every exit other than OK and To Print, Cancel included, reaches this point and undoes the
    // serial changes made while editing.
    restoreSerialState();
    delete ui;
    // Deferred, because the scene has no parent that would delete it.
    m_scene->deleteLater();
}

GraphicsView *FileEdit::view() const
{
    return ui->graphicsView;
}

void FileEdit::initUi()
{
    m_scene = new GraphicsScene;
    // The two corners are inclusive, so the rectangle is exactly LabelWidth by LabelHeight.
    m_scene->setLabelRect(QRect(QPoint(0, 0), QPoint(LabelWidth - 1, LabelHeight - 1)));
    m_scene->m_isEditScene = true;

    connect(this, &FileEdit::addItems, m_scene, &GraphicsScene::addNewItem);
    connect(m_scene, &GraphicsScene::curSelectItem, this, &FileEdit::showItemAdvancedWidget);
    connect(this, &FileEdit::setItemStatus, m_scene, &GraphicsScene::changeSelectedItems);
    // After the scene has applied the command.
    connect(this, &FileEdit::setItemStatus, this, &FileEdit::refreshGeneralFromSelection);

    GraphicsView *labelView = view();
    labelView->setScene(m_scene);
    labelView->setFixedHeight(300);
    labelView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    labelView->scale(ViewScale, ViewScale);
    labelView->centerOn(0, 0);
    labelView->setRulersClipToScene(true);
    labelView->setPrintHeadMask(15);
    labelView->setDragMode(QGraphicsView::RubberBandDrag);
    labelView->setRulerUnit(2);

    // NoItem shows this empty page in the Advanced stack.
    m_blankPage = new QWidget;
    ui->stackedWidget->addWidget(m_blankPage);

    setButtonIcon(ui->textBtn, ":/image/text.png", 64);
    setButtonIcon(ui->timeBtn, ":/image/time.png", 64);
    setButtonIcon(ui->serialNumBtn, ":/image/serialNum.png", 64);
    setButtonIcon(ui->imageBtn, ":/image/image.png", 64);
    setButtonIcon(ui->barcodeBtn, ":/image/barcode.png", 64);
    setButtonIcon(ui->shiftBtn, ":/image/shift_code.png", 64);
    setButtonIcon(ui->refreshBtn, ":/image/refresh.png", 32);
    setButtonIcon(ui->zoomInBtn, ":/image/zoom_in.png", 32);
    setButtonIcon(ui->zoomOutBtn, ":/image/zoom_out.png", 32);
    setButtonIcon(ui->upperLayerBtn, ":/image/upLayer.png", 32);
    setButtonIcon(ui->downLayerBtn, ":/image/downLayer.png", 32);
    setButtonIcon(ui->deleteBtn, ":/image/delete.png", 32);
    setButtonIcon(ui->arrowUpBtn, ":/image/arrowUp.png", 35);
    setButtonIcon(ui->arrowDownBtn, ":/image/arrowDown.png", 35);
    setButtonIcon(ui->arrowLeftBtn, ":/image/arrowLeft.png", 35);
    setButtonIcon(ui->arrowRightBtn, ":/image/arrowRight.png", 35);
    setButtonIcon(ui->makeBiggerBtn, ":/image/makeBigger.png", 35);
    setButtonIcon(ui->makeSmallerBtn, ":/image/makeSmaller.png", 35);
    setButtonIcon(ui->turnLeftBtn, ":/image/turnLeft.png", 35);
    setButtonIcon(ui->turnRightBtn, ":/image/turnRight.png", 35);

    ui->toolAreaWidget->setMinimumWidth(300);
    ui->scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->scrollArea->setWidgetResizable(true);
    // Built inside the scroll area's viewport, where setWidget() puts it: moving a finished panel there would
    // restyle every widget it holds.
    m_generalSetWidget = new GeneralSetWidget(ui->scrollArea->viewport());
    ui->scrollArea->setWidget(m_generalSetWidget);
    // The tool area is 300 wide.
    m_generalSetWidget->setMaximumWidth(ui->toolAreaWidget->maximumWidth() - 24);
    // A touch arrives as the left mouse button.
    QScroller::grabGesture(ui->scrollArea, QScroller::LeftMouseButtonGesture);

    // Dragging an item on the label keeps the General tab's position fields current.
    connect(m_scene, &GraphicsScene::itemPositionChanged, m_generalSetWidget, &GeneralSetWidget::refreshFromItem);
    ui->saveBtn->hide();
    // It covers its opener.
    if (QWidget *opener = parentWidget())
        resize(opener->width(), opener->height());
}

void FileEdit::checkAccessLevel()
{
    // Below the "Edit" level nothing that edits or writes labels stays usable: Cancel only.
    if (!applyAccessGate(
            { ui->centerWidget, ui->toPrintBtn, ui->saveBtn, ui->okBtn, ui->saveAsBtn, ui->externDataManageBtn },
            editLevel))
        MyMessageBox::showMsg(tr("Sorry,you don't have the permission to access this interface."), 10);
}

void FileEdit::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    paintStyledBackground(this);
}

void FileEdit::inputMethodEvent(QInputMethodEvent *event)
{
    QWidget::inputMethodEvent(event);
}

void FileEdit::refreshGeneralFromSelection(ItemChangeStatus status)
{
    // Each selected item is handed to the General tab in turn, and the last one in the list stays;
    // an empty selection leaves the tab as it was.
    const QList<QGraphicsItem *> selected = m_scene->selectedItems();
    for (QGraphicsItem *item : selected)
        m_generalSetWidget->setItem(item);
    // Its Scale field must not stay behind: a step from there would undo the pad's change.
    if (m_barcodeSetWidget && (status == MakeBigger || status == MakeSmaller))
        m_barcodeSetWidget->refreshFromItem();
}

QScrollArea *FileEdit::newPanelArea()
{
    // Made in the panel stack, so that a panel built inside its viewport (where setWidget() puts it) is never moved:
    // moving a finished panel would restyle every widget it holds.
    auto *area = new QScrollArea(ui->stackedWidget);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return area;
}

void FileEdit::addPanelArea(QScrollArea *area, QWidget *panel, int maximumWidth, bool kinetic)
{
    // The panel is set into the area before the area joins the stack, and the width cap is applied
    // after that.
    area->setWidget(panel);
    if (kinetic)
        QScroller::grabGesture(area, QScroller::LeftMouseButtonGesture);
    ui->stackedWidget->addWidget(area);
    panel->setMaximumWidth(maximumWidth);
    ui->stackedWidget->setCurrentWidget(area);
}

void FileEdit::forgetDeletedItem(ItemType type)
{
    // The scene reports the kind of an item it is about to delete: no panel may keep it.
    switch (type) {
    case Text:
        if (m_textSetWidget)
            m_textSetWidget->setItem(nullptr);
        break;
    case Time:
        if (m_timeSetWidget)
            m_timeSetWidget->setItem(nullptr);
        break;
    case SN:
        if (m_serialNumSetWidget)
            m_serialNumSetWidget->setItem(nullptr);
        break;
    case Image:
        if (m_imageSetWidget)
            m_imageSetWidget->setItem(nullptr);
        break;
    case Barcode:
        if (m_barcodeSetWidget)
            m_barcodeSetWidget->setItem(nullptr);
        break;
    case Shiftcode:
        if (m_shiftCodeSet)
            m_shiftCodeSet->setItem(nullptr);
        break;
    default:
        break;
    }
    // The General tab always drops its item, whatever the kind.
    m_generalSetWidget->clearItem();
}

void FileEdit::showItemAdvancedWidget(QGraphicsItem *item, ItemType type)
{
    qCDebug(lcEdit) << "item type:" << type << "   item:" << item;
    // A null item with a kind means a deletion. A null item with NoItem means nothing is selected:
    // the blank page is shown and the General tab gets null.
    if (!item && type != NoItem) {
        forgetDeletedItem(type);
        return;
    }
    switch (type) {
    case Text:
        // The first item of a kind builds that kind's area and panel with the item; every later
        // selection only repoints the panel and shows it again.
        if (!m_textArea) {
            m_textArea = newPanelArea();
            m_textSetWidget = new TextSetWidget(item, m_textArea->viewport());
            connect(m_textSetWidget, &TextSetWidget::needExternData, m_scene, &GraphicsScene::needExternDataSlot);
            // The text panel alone gets no touch-scroll gesture.
            addPanelArea(m_textArea, m_textSetWidget, PanelMaximumWidth, false);
        } else {
            m_textSetWidget->setItem(item);
            ui->stackedWidget->setCurrentWidget(m_textArea);
        }
        break;
    case Time:
        if (!m_timeArea) {
            m_timeArea = newPanelArea();
            m_timeSetWidget = new TimeSetWidget(item, m_timeArea->viewport());
            addPanelArea(m_timeArea, m_timeSetWidget, PanelMaximumWidth, true);
        } else {
            m_timeSetWidget->setItem(item);
            ui->stackedWidget->setCurrentWidget(m_timeArea);
        }
        break;
    case SN:
        if (!m_serialNumArea) {
            m_serialNumArea = newPanelArea();
            m_serialNumSetWidget = new SerialNumSetWidget(item, m_serialNumArea->viewport());
            addPanelArea(m_serialNumArea, m_serialNumSetWidget, PanelMaximumWidth, true);
        } else {
            m_serialNumSetWidget->setItem(item);
            ui->stackedWidget->setCurrentWidget(m_serialNumArea);
        }
        break;
    case Barcode:
        if (!m_barcodeArea) {
            m_barcodeArea = newPanelArea();
            m_barcodeSetWidget = new BarcodeSetWidget(item, m_scene, m_barcodeArea->viewport());
            connect(m_barcodeSetWidget, &BarcodeSetWidget::needExternData, m_scene, &GraphicsScene::needExternDataSlot);
            // The barcode panel is capped at the General area's current width, less 2.
            addPanelArea(m_barcodeArea, m_barcodeSetWidget, ui->scrollArea->width() - 2, true);
        } else {
            m_barcodeSetWidget->setItem(item);
            ui->stackedWidget->setCurrentWidget(m_barcodeArea);
        }
        break;
    case Shiftcode:
        if (!m_shiftCodeArea) {
            m_shiftCodeArea = newPanelArea();
            m_shiftCodeSet = new ShiftCodeSet(item, m_shiftCodeArea->viewport());
            addPanelArea(m_shiftCodeArea, m_shiftCodeSet, PanelMaximumWidth, true);
        } else {
            m_shiftCodeSet->setItem(item);
            ui->stackedWidget->setCurrentWidget(m_shiftCodeArea);
        }
        break;
    case Image:
        if (!m_imageArea) {
            // A plain container: the panel fills it without scrolling or a width limit. Both are made in place, as
            // above.
            m_imageArea = new QScrollArea(ui->stackedWidget);
            // Here the panel is a direct child of the area with a layout, not set into it with
            // setWidget(), so the area never scrolls it.
            m_imageSetWidget = new ImageSetWidget(item, m_imageArea);
            auto *layout = new QVBoxLayout(m_imageArea);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(m_imageSetWidget);
            ui->stackedWidget->addWidget(m_imageArea);
        } else {
            m_imageSetWidget->setItem(item);
        }
        ui->stackedWidget->setCurrentWidget(m_imageArea);
        break;
    case NoItem:
        ui->stackedWidget->setCurrentWidget(m_blankPage);
        break;
    default:
        break;
    }
    // Reached for every kind, NoItem included, which passes null.
    m_generalSetWidget->setItem(item);
}

void FileEdit::on_textBtn_clicked()
{
    emit addItems(Text);
}

void FileEdit::on_timeBtn_clicked()
{
    emit addItems(Time);
}

void FileEdit::on_serialNumBtn_clicked()
{
    emit addItems(SN);
}

void FileEdit::on_imageBtn_clicked()
{
    emit addItems(Image);
}

void FileEdit::on_barcodeBtn_clicked()
{
    emit addItems(Barcode);
}

void FileEdit::on_shiftBtn_clicked()
{
    emit addItems(Shiftcode);
}

// The pad acts on press, not release, and each press sends one command.
void FileEdit::on_arrowUpBtn_pressed()
{
    emit setItemStatus(MoveUp);
}

void FileEdit::on_arrowDownBtn_pressed()
{
    emit setItemStatus(MoveDown);
}

void FileEdit::on_arrowLeftBtn_pressed()
{
    emit setItemStatus(MoveLeft);
}

void FileEdit::on_arrowRightBtn_pressed()
{
    emit setItemStatus(MoveRight);
}

void FileEdit::on_makeBiggerBtn_pressed()
{
    emit setItemStatus(MakeBigger);
}

void FileEdit::on_makeSmallerBtn_pressed()
{
    emit setItemStatus(MakeSmaller);
}

void FileEdit::on_turnLeftBtn_pressed()
{
    emit setItemStatus(TurnLeft);
}

void FileEdit::on_turnRightBtn_pressed()
{
    emit setItemStatus(TurnRight);
}

void FileEdit::on_deleteBtn_clicked()
{
    // The scene reports each deleted item's kind, and forgetDeletedItem clears the panels.
    m_scene->deleteSelectedItems();
}

void FileEdit::on_zoomInBtn_clicked()
{
    view()->zoomIn();
}

void FileEdit::on_zoomOutBtn_clicked()
{
    view()->zoomOut();
}

void FileEdit::on_refreshBtn_clicked()
{
    view()->zoomReset();
}

void FileEdit::on_upperLayerBtn_clicked()
{
    m_scene->raiseSelectedItems();
}

void FileEdit::on_downLayerBtn_clicked()
{
    m_scene->lowerSelectedItems();
}

bool FileEdit::saveFile()
{
    // The buttons take no focus: a word still being composed in a panel's field goes into its item first.
    InputContext::instance()->endCompositionWithin(this);
    if (!m_filePath.isEmpty())
        return view()->saveSprFile(m_filePath);
    // Stays a hidden child of the page afterwards.
    auto *dialog = new FileSave(this, &m_filePath);
    // The dialog receives the address of m_filePath; only Accepted counts as saved.
    return dialog->exec() == QDialog::Accepted;
}

void FileEdit::on_saveBtn_clicked()
{
    saveFile();
}

void FileEdit::on_saveAsBtn_clicked()
{
    // Window-modal, not waited for: a successful save switches the page to the new file.
    auto *dialog = new FileSave(this, &m_filePath);
    // Not waited for, so the return gives no result.
    dialog->show();
}

void FileEdit::restoreSerialState()
{
    // The flag matters after OK or To Print: a receiver of the result signals can reload the label
    // and set these globals, and the destructor must not overwrite them afterwards.
    if (m_serialStateRestored)
        return;
    m_serialStateRestored = true;
    m_serialDataBufferSize = m_keptSerialBufferSize;
    serialExternTable = m_keptSerialTable;
}

void FileEdit::on_okBtn_clicked()
{
    if (!saveFile())
        return;
    restoreSerialState();
    // In any other mode, OK saves and closes without a signal.
    if (m_mode == EditCurrentFile)
        emit refreshCurPrintFile();
    else if (m_mode == EditListedFile || m_mode == NewListedFile)
        emit loadFile(baseName(m_filePath));
    close();
}

void FileEdit::on_toPrintBtn_clicked()
{
    if (!saveFile())
        return;
    restoreSerialState();
    // To Print passes the full path, while OK in a listed mode passes only the base name.
    emit loadFile(m_filePath);
    close();
}

// Yes closes the page, which deletes it, and the destructor restores the serial state.
void FileEdit::on_cancelBtn_clicked()
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Warning"), tr("Do you want to exit without saving?"),
        QMessageBox::Yes | QMessageBox::No, this);
    box.button(QMessageBox::Yes)->setText(tr("Yes"));
    box.button(QMessageBox::No)->setText(tr("No"));
    if (box.exec() == QMessageBox::Yes)
        close();
}

void FileEdit::restoreExternDataManageBtn()
{
    ui->externDataManageBtn->setStyleSheet(MyStandardToolBtn::standardStyleSheet());
}

void FileEdit::on_externDataManageBtn_clicked()
{
    // The button toggles the panel. Closing deletes the panel, and its destroyed signal clears the
    // pointer.
    if (m_externDataManageWidget) {
        restoreExternDataManageBtn();
        m_externDataManageWidget->close();
        return;
    }
    m_externDataManageWidget = new ExternDataManageWidget(m_scene, this);
    // Sized to the tool area, and then moved by the page margin so that it sits exactly over it.
    m_externDataManageWidget->setGeometry(0, 0, ui->toolAreaWidget->width(), ui->toolAreaWidget->height());
    // (9, 9) is the page's margin around centerWidget, which holds the tool area: the panel covers it.
    m_externDataManageWidget->move(ui->toolAreaWidget->pos() + QPoint(9, 9));
    m_externDataManageWidget->show();
    connect(m_externDataManageWidget, &QObject::destroyed, this, [this] { m_externDataManageWidget = nullptr; });
    connect(m_externDataManageWidget, &ExternDataManageWidget::clearBuffer, this, &FileEdit::clearBuffer);
    // This also restyles the button when the panel closes itself through its own Close button.
    connect(m_externDataManageWidget, &QObject::destroyed, this, &FileEdit::restoreExternDataManageBtn);
    ui->externDataManageBtn->setStyleSheet(QLatin1String(OpenPanelButtonStyle));
}
