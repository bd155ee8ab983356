#ifndef NETWORKSET_H
#define NETWORKSET_H

#include <QWidget>

namespace Ui {
class NetWorkSet;
}

// The "Network" page of the settings menu: shows the network values in memory. Deletes itself on close;
// its destructor stores the values ("NetAddress").
class NetWorkSet : public QWidget
{
    Q_OBJECT

public:
    explicit NetWorkSet(QWidget *parent = nullptr);
    ~NetWorkSet() override;

    void initLineEdits();
    // Enables the page for users of at least the "NetworkSet" level; otherwise disables it and says so.
    void checkAccessLevel();

private:
    Ui::NetWorkSet *ui;
};

#endif // NETWORKSET_H
