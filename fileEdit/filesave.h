#ifndef FILESAVE_H
#define FILESAVE_H

#include <QDialog>

namespace Ui {
class FileSave;
}

class FileEdit;

// The window-modal dialog in which the operator names a new label. Save checks the name (none of the 29
// refused characters, not empty, no label of that name yet), writes the label of the editor page that opened
// it as "Spray/" + name + ".spr" with its counter file, hands the path back through filePathOut and accepts.
// A refused name keeps the dialog open with a message. Only an editor page as parent has a label to write.
class FileSave : public QDialog
{
    Q_OBJECT

public:
    FileSave(QWidget *parent, QString *filePathOut);
    ~FileSave() override;

    // True when the name holds none of the refused characters (blank and ASCII punctuation but - _ |).
    static bool checkFileName(const QString &name);
    // Writes the label under the name; false (with a message) when the name is empty or taken, or the label
    // could not be written.
    bool saveLabelFile(const QString &name);
    // Whether "Spray/" holds a label file of exactly this name (extension included, letter case counts).
    static bool labelFileListed(const QString &fileName);

signals:
    void saveFileSuccess(bool success);

private slots:
    void on_saveToolBtn_clicked();
    void on_cancelToolBtn_clicked();

private:
    Ui::FileSave *ui;
    FileEdit *m_fileEdit;
    QString *m_filePathOut;
};

#endif // FILESAVE_H
