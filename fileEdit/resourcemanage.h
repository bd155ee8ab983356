#ifndef RESOURCEMANAGE_H
#define RESOURCEMANAGE_H

#include <QWidget>

namespace Ui {
class ResourceManage;
}

class QListWidget;
class QListWidgetItem;

// What ResourceManage lists, in the device folder and on the USB disk alike.
enum ResourceMode {
    LabelFiles = 0, // "Spray/*.spr"
    ImageFiles = 1, // "Image/*.png *.bmp *.jpg *.jpeg"
    DataFiles = 2, // "Spray/*.txt *.xlsx" (the operation log among them)
    FontFiles = 3, // "fonts/*.ttf *.ttc"
};

// The file page between a device folder and the USB disk (DevicePaths::udiskDir()): the files of one kind on
// both sides, a preview of images and text data files, copying either way, deleting, and removing the disk.
// A child that covers its parent (following its size) and deletes itself when closed.
//
// OK (images and data files) and Load Image (images) emit selectFile once, with the current file of the list
// clicked last: a local file as its relative path ("Image/a.png", "Spray/d.txt"), a USB disk file as
// DevicePaths::udiskDir() + its name. The disk counts as present while its folder exists; files are copied onto
// it only while it is mounted (MountCheck), and links on it are not listed. A copy replaces a file of the same name
// only once it is whole. Commands run through CommandRunner; copies and "sync" are not cut off.
// The operation log is never deleted or overwritten here, only copied onto the disk. A device label is deleted as
// the label list deletes it, with its counter file and print parameter file.
class ResourceManage : public QWidget
{
    Q_OBJECT

public:
    explicit ResourceManage(QWidget *parent = nullptr);
    ~ResourceManage() override;

    // Stores the mode, shows the controls of that mode and refills both lists.
    void setMode(int mode);
    int mode() const { return m_mode; }

signals:
    void selectFile(QString path);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void on_freshToolButton_clicked();
    void on_cpToUToolButton_clicked();
    void on_cpToLocalToolButton_clicked();
    void on_deleteToolButton_clicked();
    void on_okToolButton_clicked();
    void on_cancelToolButton_clicked();
    void on_loaclListWidget_itemClicked(QListWidgetItem *item);
    void on_udiskListWidget_itemClicked(QListWidgetItem *item);
    void on_loadImageToolButton_clicked();
    void on_localUpBtn_clicked();
    void on_diskUpBtn_clicked();
    void on_diskDownBtn_clicked();
    void on_localDownBtn_clicked();
    void on_removeUdiskBtn_clicked();

private:
    void refreshLists();
    QString localFolder() const;
    QString localFilePath(const QString &name) const;
    // The file of the current item of the list clicked last; empty when there is none.
    QString pickedFile() const;
    void showPreview(const QString &path);
    // Copies onto target, replacing it only with a whole copy, synced with its folder; a failure is shown.
    void copyFile(const QString &source, const QString &target);
    // Removes the file with rm; a failure is shown.
    void remove(const QString &path);
    // Removes the named file of the device folder: with rm, or a label with its own files (deleteLabel); a failure
    // is shown.
    void removeLocal(const QString &name);
    bool askDelete(const QString &name);
    void moveCurrent(QListWidget *list, int key);

    Ui::ResourceManage *ui;
    int m_mode = LabelFiles;
    QListWidget *m_lastList = nullptr;
};

#endif // RESOURCEMANAGE_H
