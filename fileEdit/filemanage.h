#ifndef FILEMANAGE_H
#define FILEMANAGE_H

#include <QWidget>

class GraphicsScene;
class GraphicsView;
class QFileSystemWatcher;
class QListWidget;

// The label list page: the names of the "*.spr" files of "Spray/" (kept current by a folder watcher), a preview
// of the chosen label in its own scene, and New, Edit, Delete, Download, Print Test, To Print and Cancel. A child
// of its parent that deletes itself when closed. loadFile carries the label path to print.
class FileManage : public QWidget
{
    Q_OBJECT

public:
    explicit FileManage(QWidget *parent);

    // Enables the page when the user's level reaches the "ManageJob" level, else disables it with a message.
    void checkAccessLevel();

signals:
    void loadFile(QString path);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refreshList();
    void preview(const QString &name);
    QString selectedName() const;
    void openEditor(const QString &path, int mode);
    void deleteSelected();
    void toPrint();
    void printTest();

    QListWidget *m_list;
    GraphicsScene *m_scene;
    GraphicsView *m_view;
    QWidget *m_guarded;
    QFileSystemWatcher *m_watcher;
};

#endif // FILEMANAGE_H
