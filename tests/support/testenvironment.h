#ifndef TESTENVIRONMENT_H
#define TESTENVIRONMENT_H

#include <QSize>
#include <QString>
#include <QTemporaryDir>

// A temporary copy of the world for one test: its own working folder (made current, with "Spray/", "Image/",
// "fonts/" and "PrintParaForFile/"), its own settings store (organisation "QVSettings", application
// "TevraSetting", in the program's own settings format), device paths rooted inside it and the real clock. The previous working folder is restored
// when it goes away. Create one in initTestCase() (or per test in init()).
class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();

    QString path() const;                            // the working folder
    QString filePath(const QString &relative) const; // a path inside it
    QString deviceRoot() const;                      // where "/counterFiles/", "/udisk/" ... land
    QString settingsFile() const;                    // the native settings file of the store

    // Writes a file inside the working folder (folders created); returns its absolute path.
    QString writeFile(const QString &relative, const QByteArray &content) const;

    // The screen size a run on an X screen names in TEVRA_TEST_SCREEN ("1024x600"); invalid when none is named.
    static QSize givenScreenSize();

private:
    QTemporaryDir m_dir;
    QString m_previousDir;
};

#endif // TESTENVIRONMENT_H
