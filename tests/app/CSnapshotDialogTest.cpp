#include "app/CSnapshotDialog.h"

#include "support/TempFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

// The snapshot's save dialog as a user fills it in: the file type chosen
// below the name decides the extension of a name typed without one.

class CSnapshotDialogTest : public QObject {
    Q_OBJECT

private slots:
    void NameGetsTheExtensionOfTheChosenType_data()
    {
        QTest::addColumn<bool>("png");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("JPEG, bare name") << false << "shot" << "shot.JPG";
        QTest::newRow("PNG, bare name") << true << "shot" << "shot.png";
        QTest::newRow("PNG, own extension kept") << true << "shot.jpg" << "shot.jpg";
    }

    void NameGetsTheExtensionOfTheChosenType()
    {
        QFETCH(bool, png);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        fixtures::TempFolder folder;
        CSnapshotDialog dialog;
        // The widgets a user sees; a platform dialog could not be driven here.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setDirectory(QString::fromStdString(folder.Path()));
        dialog.show();
        auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(types && name);

        if (png)
            QTest::keyClick(types, Qt::Key_Down);
        QTest::keyClicks(name, typed);
        QTest::keyClick(name, Qt::Key_Return);

        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(QFileInfo(dialog.selectedFiles().value(0)).fileName(), saved);
    }
};

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    CSnapshotDialogTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "CSnapshotDialogTest.moc"
