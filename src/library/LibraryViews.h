#pragma once

class IGroupListView;
class IFileListView;
class ICurveView;
class IMapView;
class IInstrumentPanel;
class IScanCounter;
class IFileOperationUi;

// Everything through which the library reaches the screen, borrowed from the
// main window. Any of them may be null; the library then skips that step.
struct LibraryViews {
    IGroupListView* groupList = nullptr;
    IFileListView* fileList = nullptr;
    ICurveView* curve = nullptr;
    IMapView* map = nullptr;
    IInstrumentPanel* instruments = nullptr;
    IScanCounter* scanCounter = nullptr;
    IFileOperationUi* fileOperationUi = nullptr;
};
