#ifndef FILEEDIT_H
#define FILEEDIT_H

#include "fileeditmode.h"
#include "graphicsscene.h"

#include <QGraphicsItem>

#include <QWidget>

namespace Ui {
class FileEdit;
}

class BarcodeSetWidget;
class ExternDataManageWidget;
class GeneralSetWidget;
class GraphicsView;
class ImageSetWidget;
class QScrollArea;
class SerialNumSetWidget;
class ShiftCodeSet;
class TextSetWidget;
class TimeSetWidget;

// The label editor page: a frameless child covering its parent, with its own scene and view, that deletes itself
// when closed. Item buttons add items, the arrow pad moves, sizes and turns the selection, the General tab edits
// the common properties of the selected item and the Advanced tab the panel of its kind (made on the first
// selection of that kind). External Data Manager lays the external data panel of the page's scene over the tool
// area and takes it away again; the button stays green while the panel is open. A given path is loaded and saved
// again (without its counter file); a new label is named in the save-as dialog, which writes its counter file too.
//
// Results leave only by signals, each after a successful save: OK emits refreshCurPrintFile in mode
// EditCurrentFile and loadFile with the label's base name in EditListedFile and NewListedFile; "To Print " (mode
// NewFile only) emits loadFile with the full path. clearBuffer relays the external data panel's Clear Buffer.
//
// The serial-port buffer size and the serial rows kept for the next load are process-wide and belong to the printed
// label: loading and editing a label here changes them only until the page is left, when they are put back (before
// the result signals, so a reload of the saved label takes its own from the file). Clear Buffer still holds.
class FileEdit : public QWidget
{
    Q_OBJECT

public:
    FileEdit(const QString &filePath, int mode, QWidget *parent);
    ~FileEdit() override;
    // The editor on the label at filePath, not shown yet, or null when that label cannot be read (the load has said
    // why): an editor opened on it would save an empty label over the file.
    static FileEdit *openLabel(const QString &filePath, int mode, QWidget *parent);

    GraphicsScene *scene() const { return m_scene; }
    GraphicsView *view() const;
    QString filePath() const { return m_filePath; }
    // Enables the page when the user's level reaches the "Edit" level, else disables everything but Cancel and
    // shows the permission message.
    void checkAccessLevel();

signals:
    void addItems(ItemType kind);
    void setItemStatus(ItemChangeStatus status);
    void editItem();
    void refreshCurPrintFile();
    void loadFile(QString name);
    void clearBuffer();

public slots:
    // Shows the Advanced panel of the selected item's kind and points the General tab at the item. A null item
    // of a kind (about to be deleted) is forgotten by that kind's panel and by the General tab.
    void showItemAdvancedWidget(QGraphicsItem *item, ItemType type);

protected:
    void paintEvent(QPaintEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private slots:
    void on_textBtn_clicked();
    void on_timeBtn_clicked();
    void on_serialNumBtn_clicked();
    void on_imageBtn_clicked();
    void on_barcodeBtn_clicked();
    void on_shiftBtn_clicked();
    void on_arrowUpBtn_pressed();
    void on_arrowDownBtn_pressed();
    void on_arrowLeftBtn_pressed();
    void on_arrowRightBtn_pressed();
    void on_makeBiggerBtn_pressed();
    void on_makeSmallerBtn_pressed();
    void on_turnLeftBtn_pressed();
    void on_turnRightBtn_pressed();
    void on_deleteBtn_clicked();
    void on_zoomInBtn_clicked();
    void on_zoomOutBtn_clicked();
    void on_refreshBtn_clicked();
    void on_upperLayerBtn_clicked();
    void on_downLayerBtn_clicked();
    void on_saveBtn_clicked();
    void on_saveAsBtn_clicked();
    void on_okBtn_clicked();
    void on_toPrintBtn_clicked();
    void on_cancelBtn_clicked();
    void on_externDataManageBtn_clicked();

private:
    void initUi();
    bool saveFile();
    // After a pad command: the General tab follows the selection, the barcode panel a new scale.
    void refreshGeneralFromSelection(ItemChangeStatus status);
    // Puts a panel into a new scroll area of the Advanced stack and shows it.
    QScrollArea *newPanelArea();
    void addPanelArea(QScrollArea *area, QWidget *panel, int maximumWidth, bool kinetic);
    void forgetDeletedItem(ItemType type);
    void restoreExternDataManageBtn();
    void restoreSerialState();

    int m_mode;
    Ui::FileEdit *ui;
    GraphicsScene *m_scene = nullptr;
    QString m_filePath;
    GeneralSetWidget *m_generalSetWidget = nullptr;
    TextSetWidget *m_textSetWidget = nullptr;
    QScrollArea *m_textArea = nullptr;
    QWidget *m_blankPage = nullptr;
    TimeSetWidget *m_timeSetWidget = nullptr;
    QScrollArea *m_timeArea = nullptr;
    SerialNumSetWidget *m_serialNumSetWidget = nullptr;
    QScrollArea *m_serialNumArea = nullptr;
    ImageSetWidget *m_imageSetWidget = nullptr;
    QScrollArea *m_imageArea = nullptr;
    BarcodeSetWidget *m_barcodeSetWidget = nullptr;
    QScrollArea *m_barcodeArea = nullptr;
    ShiftCodeSet *m_shiftCodeSet = nullptr;
    QScrollArea *m_shiftCodeArea = nullptr;
    ExternDataManageWidget *m_externDataManageWidget = nullptr;
    int m_keptSerialBufferSize = 1;
    QVector<QStringList> m_keptSerialTable;
    bool m_serialStateRestored = false;
    bool m_labelRead = true;
};

#endif // FILEEDIT_H
