/*
 * Builds a temporary HOME with an optional user-dirs.dirs file and clears XDG_CONFIG_HOME and
 * XDG_DOCUMENTS_DIR. It then compares ::DocumentsFolder with QStandardPaths' documents location in
 * that same environment.
 */
#include "settings/UserFolders.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The core finds the documents folder without Qt, for tavrel-cli; the
// window's file dialogs find it through Qt. Both must name the same folder.
class UserFoldersAgreeWithQtTest : public QObject {
    Q_OBJECT

private slots:
    void DocumentsFolder_data()
    {
        QTest::addColumn<QByteArray>("userDirs");  // empty: no user-dirs file
        QTest::addColumn<QString>("expected");     // below HOME
        QTest::newRow("localised name") << QByteArray("XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n") << "Dokumente";
        QTest::newRow("among other folders")
            << QByteArray("# xdg-user-dirs\nXDG_DESKTOP_DIR=\"$HOME/Bureau\"\nXDG_DOCUMENTS_DIR=\"$HOME/Documents "
                          "personnels\"\n")
            << "Documents personnels";
        QTest::newRow("no file") << QByteArray() << "Documents";
    }

    void DocumentsFolder()
    {
        QFETCH(QByteArray, userDirs);
        QFETCH(QString, expected);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QVERIFY(QDir(home.path()).mkpath(".config"));
        // The expected folder is made on disk before either lookup runs.
        QVERIFY(QDir(home.path()).mkpath(expected));
        if (!userDirs.isEmpty()) {
            QFile file(home.filePath(".config/user-dirs.dirs"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(userDirs);
        }
        // The environment is set with qputenv and not restored afterwards. Each row overwrites
        // HOME with its own temporary folder.
        qputenv("HOME", home.path().toLocal8Bit());
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DOCUMENTS_DIR");

        // The leading :: picks the free DocumentsFolder function rather than the test slot of the
        // same name.
        const auto core = ::DocumentsFolder();
        QVERIFY(core.has_value());
        QCOMPARE(QString::fromStdString(core->string()), home.filePath(expected));
        QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), home.filePath(expected));
    }
};

// QTEST_GUILESS_MAIN runs the slots without a GUI application.
QTEST_GUILESS_MAIN(UserFoldersAgreeWithQtTest)
#include "UserFoldersAgreeWithQtTest.moc"
