#include "map/MapWebProfile.h"

#include "TavrelVersion.h"
#include "settings/UserFolders.h"

#include <QCoreApplication>
#include <QWebEngineProfile>

namespace {

// Enough for the tiles of many drives at the zoom levels a route is seen at.
constexpr int kHttpCacheBytes = 200 * 1024 * 1024;

QWebEngineProfile* CreateProfile()
{
    const auto cacheHome = CacheHome();
    // Without a cache home the map still works, only without a cache.
    if (!cacheHome)
        return new QWebEngineProfile(QCoreApplication::instance());
    auto* profile = new QWebEngineProfile(QStringLiteral("Tavrel"), QCoreApplication::instance());
    const QString folder = QString::fromStdString((*cacheHome / "Tavrel").string());
    profile->setCachePath(folder);
    profile->setPersistentStoragePath(folder + QStringLiteral("/storage"));
    profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
    profile->setHttpCacheMaximumSize(kHttpCacheBytes);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    return profile;
}

} // namespace

QWebEngineProfile* MapWebProfile()
{
    static QWebEngineProfile* const profile = [] {
        QWebEngineProfile* created = CreateProfile();
        created->setHttpUserAgent(QStringLiteral("Tavrel/" TAVREL_VERSION));
        return created;
    }();
    return profile;
}
