#ifndef FILEMANAGE_H
#define FILEMANAGE_H

#include <QFileSystemWatcher>
#include <QWidget>

namespace Ui {
class FileManage;
}

class GraphicsScene;
class QListWidgetItem;

// The label list page: the "*.spr" files of "Spray/" by name (kept current by a folder watcher, filtered by the
// search field), a preview of the chosen label in a scene of its own that never reads a label's data file, and
// New, Edit, Delete, Download, Print Test, To Print and Cancel. It covers its parent (which must not be null) and
// deletes itself when closed.
//
// Each entry shows the file name up to its last "." and keeps the real file name: preview, Edit, Delete and
// To Print act on "Spray/" + that name. loadFile carries the path of the label to print (the chosen one, or the
// test label "Spray/printTestFile.spr", written from the program's own copy when it is missing); the page closes
// right after it.
class FileManage : public QWidget
{
    Q_OBJECT

public:
    explicit FileManage(QWidget *parent);
    ~FileManage() override;

    // Relists with the search field's text, or with the given text, as a case-sensitive part of the name.
    void refreshFileList();
    void filterFileList(const QString &text);
    // Enables the page when the user's level reaches the "ManageJob" level, else disables it with a message.
    void checkAccessLevel();

signals:
    void loadFile(QString path);

public slots:
    // Previews the entry's label with its items fixed in place.
    void listWidgetSelectSlot(QListWidgetItem *item);

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void on_searchLineEdit_textChanged(const QString &text);
    void on_listWidgetBtnUp_clicked();
    void on_listWidgetBtnDown_clicked();
    void on_fileManageEditBtn_clicked();
    void on_fileManageNewFileBtn_clicked();
    void on_fileManageDeleteBtn_clicked();
    void on_toolButton_9_clicked();
    void on_toPrintToolBtn_clicked();
    void on_printTestBtn_clicked();
    void on_cancelToolBtn_clicked();

private:
    void folderChanged();
    void selectionChanged();
    void newLabelSaved(const QString &name);
    void sendKey(int key);

    Ui::FileManage *ui;
    GraphicsScene *m_scene;
    QFileSystemWatcher m_watcher;
};

#endif // FILEMANAGE_H
