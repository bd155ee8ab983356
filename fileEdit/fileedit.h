#ifndef FILEEDIT_H
#define FILEEDIT_H

#include "fileeditmode.h"

#include <QWidget>

class GraphicsScene;
class GraphicsView;
class QToolButton;

// The label editor page: a frameless child covering its parent, with its own scene, that deletes itself when
// closed. A given path is loaded and saved again; an empty path starts a new label, saved under a name asked for.
// Results leave only by the signals: loadFile (OK in modes 1 and 2 with the label's name, To Print in mode 3
// with its full path), refreshCurPrintFile (OK in mode 0), each after a successful save.
class FileEdit : public QWidget
{
    Q_OBJECT

public:
    FileEdit(const QString &filePath, int mode, QWidget *parent);

    GraphicsScene *scene() const { return m_scene; }
    GraphicsView *view() const { return m_view; }
    QString filePath() const { return m_filePath; }
    // Enables the page when the user's level reaches the "Edit" level, else disables it with a message.
    void checkAccessLevel();

signals:
    void loadFile(QString name);
    void refreshCurPrintFile();
    void clearBuffer();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool saveLabel();
    void onOk();
    void onToPrint();

    int m_mode;
    QString m_filePath;
    GraphicsScene *m_scene;
    GraphicsView *m_view;
    QWidget *m_editArea;
};

#endif // FILEEDIT_H
