#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include <QDateTime>
#include <QWidget>

class GraphicsScene;
class MyTittleLabel;
class QMenu;
class TevraPrintCtrl;

namespace Ui {
class Mainwindow;
}

// The one top-level window: shows the current label (the one printing uses) in its own scene, the print state,
// DPI, head delay, system counter, ink bars and the Start/Stop button. Owns the label scene and the one print
// controller for the whole run. loadCurPrintFile() is the one way a label becomes current.
class Mainwindow : public QWidget
{
    Q_OBJECT

public:
    explicit Mainwindow(QWidget *parent = nullptr);
    ~Mainwindow() override;

    // Makes the label at filePath the current label and stores its path ("FilePath"/"filePath"); its counters
    // become the run's and are written, with the run's others, into its counter file. A label that cannot be read
    // changes nothing: the previous label stays current.
    void loadCurPrintFile(const QString &filePath);
    // Start-up's load of the label that was current at the last run: as loadCurPrintFile, and the system counter
    // and every counter of the label's counter file are restored as the run's, also when the label itself cannot be
    // read (it does not become current then). An empty path (no label stored yet) loads nothing.
    void loadStartFile(const QString &filePath);
    // Writes the current label as this window holds it to its file; false when there is no current label, its file
    // is gone (deleted while current: it stays so) or the write failed.
    bool saveCurPrintFile();

    // The head mask chosen in the print settings dialog: shades the view's bands and shows the ink bars.
    void applyNozzleNum(uchar nozzleNum);
    // Reloads the current label when the print settings dialog changed what shapes the print.
    void reloadIfChanged(bool changed);

    void refreshDpiLabel();
    void refreshInkDisplays();
    void refreshRemainingTimes();
    void refreshLevelIcon();
    void showSystemCounter(quint32 value);

    TevraPrintCtrl *printCtrl() const { return m_printCtrl; }
    GraphicsScene *scene() const { return m_scene; }

signals:
    void showInkLevelFlagChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void on_printCtrlBtn_clicked();
    void on_creatFileBtn_clicked();
    void on_printSetBtn_clicked();
    void on_loadFileBtn_clicked();
    void on_settingsBtn_clicked();
    void on_counterSetBtn_clicked();
    void on_loginBtn_clicked();
    void on_timeBtn_clicked();

private:
    void loadLabel(const QString &filePath, bool atStart);
    void popupEditMenu(QPoint pos);
    void initUi();
    void initPrintCtrl();
    void startClock();
    void refreshClock();
    void setPrintCtrlBtnLook(bool printing);
    // The press-and-hold menu's "Edit File": opens the label editor on the current label.
    void editCurrentFile();
    void showInkValue(int cartridge, int value);
    // The counter page changed a counter's current value: reload while printing, else keep the new texts.
    void countersChanged();
    void storeSerialNumberTexts();
    // The current label's file as this window last read or wrote it. A page may write that file (the label list's
    // editor, a copy onto it): when one closes and the file has changed, the window reads it again, so that its
    // next save does not write the old label back.
    void noteLabelFile();
    void reloadIfLabelFileChanged();

    Ui::Mainwindow *ui;
    TevraPrintCtrl *m_printCtrl = nullptr;
    GraphicsScene *m_scene = nullptr;
    MyTittleLabel *m_titleLabel = nullptr;
    QMenu *m_editMenu = nullptr;
    QDateTime m_labelFileModified;
    qint64 m_labelFileSize = -1;
};

// The label-control frame of a text: 0x02, the length of what follows the two length bytes (high, low), 0x50,
// 0x01, 0x70, the text's length in one byte, then the text as UTF-8.
QByteArray buildTextFrame(const QString &text);

#endif // MAINWINDOW_H
