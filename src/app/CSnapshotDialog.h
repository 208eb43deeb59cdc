#pragma once

#include <QFileDialog>

// The save dialog of a snapshot: JPEG or PNG. A name typed without an
// extension gets the one of the type chosen below it, so the file's
// extension always names the format written into it.
class CSnapshotDialog : public QFileDialog {
    Q_OBJECT

public:
    CSnapshotDialog();
};
