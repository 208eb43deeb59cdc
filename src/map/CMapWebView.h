#pragma once

#include "map/CMapBridge.h"
#include "map/CMapPresenter.h"
#include "map/CMapScriptQueue.h"
#include "settings/ResourceIds.h"

#include <QUrl>
#include <QWebEngineView>

#include <string_view>

class QWebEngineLoadingInfo;

// The map panel of the main window: one of the two map pages in a web view
// that the program drives only by script calls. It sits where the main
// window's placeholder widget (object name "1004") was. Its presenter keeps
// what the map shows and draws it on every page that loads.
//
// Right-button presses never reach the page and no context menu opens: the
// panel is a map, not a browser.
class CMapWebView : public QWebEngineView {
    Q_OBJECT

public:
    static constexpr int kPlaceholderId = 1004;
    static constexpr int kWorldMapPage = IDR_WORLD_MAP;
    static constexpr int kChinaMapPage = IDR_CHINA_MAP;

    // Creates the view without a parent, showing nothing; PlaceInParent puts
    // it in the main window and LoadPage shows a map.
    CMapWebView();
    ~CMapWebView() override;

    // Replaces the main window's placeholder widget, 2 pixels inside its
    // rectangle, on top of its siblings. False, and nothing changes, when the
    // main window has no placeholder.
    bool PlaceInParent(QWidget* mainWindow);

    // Shows page 145 (the China map) for map choice 1 and page 143 (the
    // world map) for anything else; once loaded, the presenter draws on it
    // what the map shows.
    void LoadPage(int mapChoice);
    int MapChoice() const { return m_mapChoice; }

    // What the map shows.
    CMapPresenter& Presenter() { return m_presenter; }

    // One call on the page shown now, in order, together with the others of
    // the same event loop turn. Calls made while no page is ready are
    // dropped: a page that loads is drawn whole by the presenter.
    void RunScript(std::string_view call);

    // Clicks on the map and in its popups, as the page reports them.
    CMapBridge& Bridge() { return m_bridge; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    void OnLoadingChanged(const QWebEngineLoadingInfo& info);
    void SetTileUrl(int mapChoice);

    CMapScriptQueue m_scripts;
    CMapPresenter m_presenter;
    CMapBridge m_bridge;
    QUrl m_pageUrl;
    int m_mapChoice = 0;
};
