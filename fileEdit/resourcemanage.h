#ifndef RESOURCEMANAGE_H
#define RESOURCEMANAGE_H

#include <QWidget>

class QLabel;
class QListWidget;
class QToolButton;

// What ResourceManage lists, in the device folder and on the USB disk alike.
enum ResourceMode {
    LabelFiles = 0, // "Spray/*.spr"
    ImageFiles = 1, // "Image/*.png *.bmp *.jpg *.jpeg"
    DataFiles = 2, // "Spray/*.txt *.xlsx" (the operation log among them)
    FontFiles = 3, // "fonts/*.ttf *.ttc"
};

// The file transfer page: the files of one kind in a device folder and in the USB disk folder "udisk/", side
// by side, with copying either way, deleting and removing the USB disk. Built as a hidden 800 x 600 child of
// the given widget; deletes itself when closed. Failures are not reported.
class ResourceManage : public QWidget
{
    Q_OBJECT

public:
    explicit ResourceManage(QWidget *parent = nullptr);

    // Stores the mode, shows the controls of that mode and refills both lists.
    void setMode(int mode);
    int mode() const { return m_mode; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refreshLists();
    void copySelected(QListWidget *from, const QString &fromFolder, const QString &toFolder);
    void deleteSelected();
    void removeUdisk();
    void showPreview(const QString &path);
    QString localFolder() const;

    int m_mode = LabelFiles;
    QListWidget *m_localList;
    QListWidget *m_udiskList;
    QListWidget *m_lastList = nullptr;
    QLabel *m_preview;
    QToolButton *m_loadImageBtn;
};

#endif // RESOURCEMANAGE_H
