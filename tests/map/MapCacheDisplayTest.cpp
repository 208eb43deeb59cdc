#include "map/CMapWebView.h"
#include "support/qt/EvaluateInPage.h"

#include "TavrelVersion.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>

// The map's web cache across a restart. The test serves tiles from a server
// of its own on 127.0.0.1 (the settings' TILES0) and shows the map in a
// separate run of this program, twice: the first run fetches the tiles, the
// second, with the server gone, must show them all from the cache.

namespace {

constexpr const char* kShowMapArgument = "--show-map";

// "<tiles shown> <tiles on the page>" once every tile has loaded or failed.
constexpr const char* kTileCount = R"(
    (function () {
        var tiles = Array.prototype.slice.call(document.querySelectorAll('img.leaflet-tile'));
        if (tiles.length === 0 || tiles.some(function (t) { return !t.complete; }))
            return '';
        return tiles.filter(function (t) { return t.naturalWidth > 0; }).length + ' ' + tiles.length;
    })())";

// The child run: shows the world map, prints the tile count and quits.
int ShowMap(int argc, char** argv)
{
    QApplication application(argc, argv);
    QString count;
    {
        CMapWebView map;
        map.resize(400, 300);
        map.show();
        map.LoadPage(0);
        // The count stays empty when the tiles never settle; the test reads that.
        static_cast<void>(QTest::qWaitFor([&] {
            count = EvaluateInPage(map.page(), kTileCount, 1000).toString();
            return !count.isEmpty();
        }, 30'000));
        // The cache writes its entries behind the page's back.
        QTest::qWait(1000);
    }
    std::printf("%s\n", qPrintable(count));
    return 0;
}

QByteArray TilePng()
{
    QImage tile(256, 256, QImage::Format_RGB32);
    tile.fill(Qt::darkGreen);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    tile.save(&png, "PNG");
    return png.data();
}

// Answers every request with the same tile, fresh for a day, and keeps the
// User-Agent of each.
class CTileServer : public QObject {
public:
    CTileServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Answer(socket); });
        });
    }

    bool Listen() { return m_server.listen(QHostAddress::LocalHost); }
    void Close() { m_server.close(); }
    quint16 Port() const { return m_server.serverPort(); }
    const QStringList& UserAgents() const { return m_userAgents; }

private:
    void Answer(QTcpSocket* socket)
    {
        QByteArray& request = m_requests[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        for (const QByteArray& line : request.split('\n'))
            if (line.toLower().startsWith("user-agent:"))
                m_userAgents << QString::fromLatin1(line.mid(11).trimmed());
        m_requests.remove(socket);
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nCache-Control: max-age=86400\r\n"
                      "Content-Length: " + QByteArray::number(m_tile.size()) + "\r\nConnection: close\r\n\r\n" +
                      m_tile);
        socket->disconnectFromHost();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    QTcpServer m_server;
    QByteArray m_tile = TilePng();
    QHash<QTcpSocket*, QByteArray> m_requests;
    QStringList m_userAgents;
};

} // namespace

class MapCacheDisplayTest : public QObject {
    Q_OBJECT

private slots:
    void TilesSeenOnceShowWithoutTheServer()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        CTileServer server;
        QVERIFY(server.Listen());
        QVERIFY(QDir(dir.path()).mkpath("config/Tavrel"));
        QFile ini(dir.filePath("config/Tavrel/Zel.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[MAP]\nTILES0=http://127.0.0.1:%1/{z}/{x}/{y}.png\n").arg(server.Port()).toUtf8());
        ini.close();

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        environment.insert("XDG_CACHE_HOME", dir.filePath("cache"));
        const auto showMap = [&] {
            QProcess child;
            child.setProcessEnvironment(environment);
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(), {kShowMapArgument});
            // The server answers from this event loop while the child runs.
            if (!QTest::qWaitFor([&] { return child.state() == QProcess::NotRunning; }, 60'000))
                child.kill();
            child.waitForFinished();
            return QString::fromLatin1(child.readAllStandardOutput()).trimmed().split(' ');
        };

        const QStringList online = showMap();
        QCOMPARE(online.size(), 2);
        QVERIFY2(online[0].toInt() > 0 && online[0] == online[1], qPrintable(online.join('/')));
        QVERIFY(!server.UserAgents().isEmpty());
        for (const QString& agent : server.UserAgents())
            QCOMPARE(agent, QStringLiteral("Tavrel/" TAVREL_VERSION));
        QVERIFY(QDir(dir.filePath("cache/Tavrel")).exists());

        server.Close();
        const qsizetype requestsBefore = server.UserAgents().size();
        const QStringList offline = showMap();
        QCOMPARE(offline, online);
        QCOMPARE(server.UserAgents().size(), requestsBefore);
    }
};

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], kShowMapArgument) == 0)
        return ShowMap(argc, argv);
    QApplication application(argc, argv);
    MapCacheDisplayTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "MapCacheDisplayTest.moc"
