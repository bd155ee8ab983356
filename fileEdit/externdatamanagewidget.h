#ifndef EXTERNDATAMANAGEWIDGET_H
#define EXTERNDATAMANAGEWIDGET_H

#include <QPointer>
#include <QWidget>

namespace Ui {
class ExternDataManageWidget;
}

class GraphicsScene;
class QGraphicsItem;
class QModelIndex;
class QStandardItemModel;

// The narrow panel, laid over the label editor's tools, that binds the editor's scene to an external data file:
// the IDs of the bound items in column order (reordered by Move up and Move down; a click on a row selects that
// item), the source (File or Serialport), the data file (chosen in a resource manager, read behind a modal
// progress dialog, or taken from the process-wide cache), the start, end and current line (shown 1-based),
// what happens when the data runs out, and the serial buffer size. Every control writes the scene's
// ExternDataManage at once. Deletes itself when closed.
//
// clearBuffer: Clear Buffer was pressed (the rows of the panel's own scene and those kept for the next load of a
// serial-port label are emptied first). saveCurFile is never emitted.
class ExternDataManageWidget : public QWidget
{
    Q_OBJECT

public:
    ExternDataManageWidget(GraphicsScene *scene, QWidget *parent);
    ~ExternDataManageWidget() override;

signals:
    void clearBuffer();
    void saveCurFile();

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void on_closeBtn_clicked();
    void on_loadFileBtn_clicked();
    void on_currentLineSpinBox_valueChanged(int value);
    void on_moveUpBtn_clicked();
    void on_moveDownBtn_clicked();
    void on_udiskBtn_clicked();
    void on_serialportBtn_clicked();
    void on_stopPrintBtn_clicked();
    void on_repeatBtn_clicked();
    void on_startLineSpinBox_valueChanged(int value);
    void on_endLineSpinBox_valueChanged(int value);
    void on_clearBufferBtn_clicked();
    void on_bufferSizeSpinBox_valueChanged(int value);

private:
    void refreshExternItemList();
    // Reads the file into the scene's table behind the progress dialog; true when the read succeeded.
    bool loadExternFile(const QString &path);
    void fileSelected(const QString &path);
    void showLoadedFile();
    void rowClicked(const QModelIndex &index);
    QList<QGraphicsItem *> boundItems() const;
    void showFileControls(bool file);

    Ui::ExternDataManageWidget *ui;
    QPointer<GraphicsScene> m_scene;
    QStandardItemModel *m_model;
};

#endif // EXTERNDATAMANAGEWIDGET_H
