// The script interface of both map pages. The program calls these global
// functions with WGS-84 latitude and longitude in decimal degrees:
//   initialize()                 start view (run once by the page itself)
//   movpos(lat, lon)             move the vehicle marker, centre on it and
//                                extend the driven route
//   path_plot(lat, lon)          append a point to the planned route
//   path_delete()                empty the planned route
//   pathdrived_plot(lat, lon)    append a point to the driven route
//   pathdrived_delete()          empty the driven route
// The including page first defines `page`: its start view, tile source, route
// styles and how a WGS-84 point becomes a point of its tiles.
//
// A whole recording's route arrives as thousands of calls in one script.
// Redrawing a polyline per point grows quadratically, so the calls only
// collect points and the routes, the marker and the view are redrawn once in
// the next animation frame.
//
// During playback movpos comes ten times a second, and at town speeds most
// steps move the vehicle by less than a screen pixel. Such a step changes
// nothing on screen, so it leaves the page untouched: each touched frame
// costs the program a full presentation of the map.
//
// The whole drive around the playing recording comes as one call per file:
//   drive_clear(card)                 remove the drive's routes and marks; the
//                                     routes that follow belong to this card
//   drive_route(file, [lat, lon, ...]) a file's whole route, drawn quieter
//   drive_current(file)               the playing file: its quiet line hides,
//                                     the planned and driven routes show it
//   event_marks([[lat, lon, kind]])   G-force events (kind 0 braking,
//                                     1 acceleration, 2 cornering, 3 bump)
//   drive_texts({...})                the texts the page shows, in the
//                                     user's language
//   nearby_show(lat, lon, radius, items) the recordings that passed a
//                                     clicked place, in a popup there
//   nearby_close()                    closes that popup
// A click reaches the program through the web channel object "tavrel": on a
// route (within a few pixels of the line) as routeClicked(card, file, point,
// fraction), the click's place between fix `point` and the next one;
// elsewhere as placeClicked(lat, lon, radius); a double click on a listed
// recording as playAt(card, file, ms). The card lets the program refuse a
// recording of a card that is no longer loaded.
//
// The view follows the vehicle until the user drags the map; a button then
// offers to follow it again.
//
// No call ever raises: an error must not stop the rest of a batch or show
// anything.
'use strict';

window.onerror = function () { return true; };

var map = null;
var marker = null;
var plannedRoute = null;
var drivenRoute = null;
var pendingPosition = null;
// Where the vehicle was last drawn, in pixels of the map's box, while the
// driven route on screen ends there; null otherwise.
var shownSpot = null;
var frameRequested = false;
var following = true;
var followControl = null;

function requestFrame() {
    if (frameRequested)
        return;
    frameRequested = true;
    window.requestAnimationFrame(drawFrame);
}

function drawFrame() {
    frameRequested = false;
    try {
        plannedRoute.draw();
        var position = pendingPosition;
        pendingPosition = null;
        if (position === null) {
            if (drivenRoute.draw())
                shownSpot = null;
            return;
        }
        // The marker is drawn at whole pixels, so on the same rounded spot
        // it repaints nothing, and neither does the view.
        marker.setLatLng(position);
        if (shownSpot !== null && drivenRoute.onlyVehicleSteps() && shownSpot.equals(spotOf(position))) {
            drivenRoute.takeUnseen();
            return;
        }
        drivenRoute.draw();
        if (!map.hasLayer(marker))
            marker.addTo(map);
        if (following)
            map.setView(position, map.getZoom(), { animate: false });
        shownSpot = drivenRoute.endsAtVehicle ? spotOf(position) : null;
    } catch (e) {
    }
}

function spotOf(position) {
    return map.latLngToContainerPoint(position).round();
}

// A polyline fed point by point. `points` is everything called so far; the
// line holds the first `drawnCount` of them.
function FrameRoute(style) {
    this.points = [];
    this.drawnCount = 0;
    this.redrawNeeded = false;
    this.endsAtVehicle = false;
    this.line = L.polyline([], style).addTo(map);
}

FrameRoute.prototype.append = function (point) {
    this.points.push(point);
    this.redrawNeeded = true;
    this.endsAtVehicle = false;
    requestFrame();
};

// A vehicle position: drawn with the vehicle, or not at all when the vehicle
// has not left its pixel.
FrameRoute.prototype.appendVehicle = function (point) {
    this.points.push(point);
    this.endsAtVehicle = true;
    requestFrame();
};

FrameRoute.prototype.clear = function () {
    this.points = [];
    this.redrawNeeded = true;
    this.endsAtVehicle = false;
    requestFrame();
};

FrameRoute.prototype.onlyVehicleSteps = function () {
    return !this.redrawNeeded;
};

// Redraws the line if anything changed; returns whether it did.
FrameRoute.prototype.draw = function () {
    if (!this.redrawNeeded && this.drawnCount === this.points.length)
        return false;
    this.line.setLatLngs(this.points);
    this.redrawNeeded = false;
    this.drawnCount = this.points.length;
    return true;
};

// The new points lie on the pixel the line already ends on: they join the
// line's points without a redraw, which would draw the same picture.
FrameRoute.prototype.takeUnseen = function () {
    var latLngs = this.line.getLatLngs();
    for (var i = this.drawnCount; i < this.points.length; ++i)
        latLngs.push(this.points[i]);
    this.drawnCount = this.points.length;
};

// The point of the page's tiles for a WGS-84 position; throws on anything
// that is not a pair of finite numbers, so such a call adds nothing.
function mapPoint(lat, lon) {
    lat = Number(lat);
    lon = Number(lon);
    if (!isFinite(lat) || !isFinite(lon))
        throw new RangeError('not a position');
    var p = page.fromWgs84(lat, lon);
    return L.latLng(p[0], p[1]);
}

// Users with their own tile server set its address in the settings file; the
// program hands it over as tavrelTileUrl before the page runs.
function tileLayer() {
    var custom = typeof window.tavrelTileUrl === 'string' && window.tavrelTileUrl !== '';
    var options = { maxZoom: page.tiles.maxZoom, attribution: page.tiles.attribution };
    if (!custom && page.tiles.subdomains)
        options.subdomains = page.tiles.subdomains;
    return L.tileLayer(custom ? window.tavrelTileUrl : page.tiles.url, options);
}

function initialize() {
    try {
        connectBridge();
        var center = L.latLng(page.center[0], page.center[1]);
        map = L.map('map', { center: center, zoom: page.zoom, scrollWheelZoom: true, keyboard: true });
        map.attributionControl.setPrefix('Leaflet');
        tileLayer().addTo(map);
        plannedRoute = new FrameRoute(page.plannedStyle);
        drivenRoute = new FrameRoute(page.drivenStyle);
        marker = L.marker(center, { title: '', draggable: page.markerDraggable });
        if (page.markerAtStart)
            marker.addTo(map);
        // The quiet routes lie under the planned and driven ones, the event
        // marks over them.
        map.createPane('drive').style.zIndex = 390;
        map.createPane('events').style.zIndex = 450;
        driveLayer = L.layerGroup().addTo(map);
        eventLayer = L.layerGroup().addTo(map);
        map.on('click', onMapClick);
        map.on('dragstart', function () { follow(false); });
        followControl = new FollowControl({ position: 'topleft' }).addTo(map);
    } catch (e) {
    }
}

// --- Following the vehicle ---------------------------------------------------

var FollowControl = L.Control.extend({
    onAdd: function () {
        var bar = this.bar = L.DomUtil.create('div', 'leaflet-bar follow-control');
        this.button = L.DomUtil.create('a', 'follow-button', bar);
        this.button.href = '#';
        this.button.setAttribute('role', 'button');
        L.DomUtil.create('span', 'follow-icon', this.button);
        L.DomEvent.disableClickPropagation(bar);
        L.DomEvent.on(this.button, 'click', function (e) {
            L.DomEvent.preventDefault(e);
            follow(true);
        });
        this.update();
        return bar;
    },
    update: function () {
        this.button.title = texts.follow || '';
        this.bar.style.display = following ? 'none' : '';
    }
});

function follow(on) {
    following = on;
    if (followControl !== null)
        followControl.update();
    if (on && map.hasLayer(marker))
        map.setView(marker.getLatLng(), map.getZoom(), { animate: false });
}

function movpos(lat, lon) {
    try {
        var p = mapPoint(lat, lon);
        drivenRoute.appendVehicle(p);
        pendingPosition = p;
    } catch (e) {
    }
}

function path_plot(lat, lon) {
    try {
        plannedRoute.append(mapPoint(lat, lon));
    } catch (e) {
    }
}

function path_delete() {
    try {
        plannedRoute.clear();
    } catch (e) {
    }
}

function pathdrived_plot(lat, lon) {
    try {
        drivenRoute.append(mapPoint(lat, lon));
    } catch (e) {
    }
}

function pathdrived_delete() {
    try {
        drivenRoute.clear();
    } catch (e) {
    }
}

// --- The whole drive ---------------------------------------------------------

var bridge = null;
var driveLayer = null;
var eventLayer = null;
// file -> { points: [L.LatLng], line: L.polyline }
var driveRoutes = {};
var driveCard = 0;
var currentDriveFile = -1;
var pickPixels = 8;
var nearbyRadius = 50;
var nearbyPopup = null;
var texts = { title: '', radius: '', none: '', hint: '', follow: '', kinds: ['', '', '', '', ''] };
// The program searches no wider than this; the field's arrows stop there too.
var maxNearbyRadius = 100000;
var eventColours = ['#FF3030', '#FFA000', '#3080FF', '#C040FF', '#FFFF30'];

function connectBridge() {
    if (typeof QWebChannel !== 'function' || !window.qt || !qt.webChannelTransport)
        return;
    new QWebChannel(qt.webChannelTransport, function (channel) { bridge = channel.objects.tavrel; });
}

function quietStyle() {
    var style = page.quietStyle || { color: '#9A9A9A', opacity: 0.7, weight: 4 };
    return L.extend({ pane: 'drive', interactive: false }, style);
}

function drive_clear(card) {
    try {
        driveLayer.clearLayers();
        eventLayer.clearLayers();
        driveRoutes = {};
        driveCard = Number(card) || 0;
        currentDriveFile = -1;
    } catch (e) {
    }
}

function drive_route(file, flat) {
    try {
        var points = [];
        for (var i = 0; i + 1 < flat.length; i += 2)
            points.push(mapPoint(flat[i], flat[i + 1]));
        var line = L.polyline(points, quietStyle());
        driveRoutes[file] = { points: points, line: line };
        if (file !== currentDriveFile)
            line.addTo(driveLayer);
    } catch (e) {
    }
}

function drive_current(file) {
    try {
        var old = driveRoutes[currentDriveFile];
        if (old)
            old.line.addTo(driveLayer);
        currentDriveFile = file;
        var now = driveRoutes[file];
        if (now)
            driveLayer.removeLayer(now.line);
    } catch (e) {
    }
}

function event_marks(marks) {
    try {
        eventLayer.clearLayers();
        marks.forEach(function (m) {
            var colour = eventColours[m[2]] || '#FFFFFF';
            L.circleMarker(mapPoint(m[0], m[1]), { pane: 'events', radius: 6, color: '#000000', weight: 1,
                                                   fillColor: colour, fillOpacity: 0.9, interactive: true })
                .bindTooltip(texts.kinds[m[2]] || '')
                .addTo(eventLayer);
        });
    } catch (e) {
    }
}

function drive_texts(t) {
    try {
        texts = t;
        followControl.update();
    } catch (e) {
    }
}

// Where the perpendicular from p meets the segment a-b, as a share of the
// way from a to b.
function fractionAlong(a, b, p) {
    var ab = b.subtract(a);
    var lengthSquared = ab.x * ab.x + ab.y * ab.y;
    if (lengthSquared === 0)
        return 0;
    var t = ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / lengthSquared;
    return Math.min(Math.max(t, 0), 1);
}

// The place on the drive's drawn lines nearest to a point of the map's box,
// within pickPixels, as the fix before it and the share of the way to the
// next fix; null when no route passes that close. The line between two
// fixes counts, so a gap in the fixes is as clickable as the rest.
function nearestRouteSpot(containerPoint) {
    var best = null;
    Object.keys(driveRoutes).forEach(function (key) {
        var pixels = driveRoutes[key].points.map(function (p) { return map.latLngToContainerPoint(p); });
        for (var i = 0; i < pixels.length; ++i) {
            var a = pixels[i];
            var b = i + 1 < pixels.length ? pixels[i + 1] : a;
            var t = fractionAlong(a, b, containerPoint);
            var d = a.add(b.subtract(a).multiplyBy(t)).distanceTo(containerPoint);
            if (d <= pickPixels && (best === null || d < best.distance))
                best = { file: Number(key), point: i, fraction: t, distance: d };
        }
    });
    return best;
}

// The WGS-84 position of a point of the page's tiles: the page's conversion
// run backwards by a few fixed-point steps (it moves points by at most a
// few hundred metres, smoothly).
function wgs84Of(latLng) {
    var lat = latLng.lat;
    var lon = latLng.lng;
    for (var i = 0; i < 4; ++i) {
        var p = page.fromWgs84(lat, lon);
        lat += latLng.lat - p[0];
        lon += latLng.lng - p[1];
    }
    return [lat, lon];
}

function onMapClick(e) {
    try {
        if (bridge === null)
            return;
        var hit = nearestRouteSpot(e.containerPoint);
        if (hit !== null) {
            bridge.routeClicked(driveCard, hit.file, hit.point, hit.fraction);
            return;
        }
        var w = wgs84Of(e.latlng);
        bridge.placeClicked(w[0], w[1], nearbyRadius);
    } catch (err) {
    }
}

function nearbyElement(tag, className, text) {
    var element = L.DomUtil.create(tag, className);
    if (text !== undefined)
        element.textContent = text;
    return element;
}

// items: [{ card, file, ms, text }] in the order to list them.
function nearby_show(lat, lon, radius, items) {
    try {
        nearbyRadius = radius;
        var box = nearbyElement('div', 'nearby');
        box.appendChild(nearbyElement('div', 'nearby-title', texts.title));
        var radiusRow = nearbyElement('label', 'nearby-radius', texts.radius + ' ');
        var input = nearbyElement('input', 'nearby-radius-input');
        input.type = 'number';
        input.min = '1';
        input.max = String(maxNearbyRadius);
        input.step = '10';
        input.value = String(radius);
        input.addEventListener('change', function () {
            var value = Number(input.value);
            if (bridge !== null && isFinite(value) && value > 0)
                bridge.placeClicked(lat, lon, value);
        });
        radiusRow.appendChild(input);
        box.appendChild(radiusRow);
        if (items.length === 0) {
            box.appendChild(nearbyElement('div', 'nearby-none', texts.none));
        } else {
            var list = nearbyElement('select', 'nearby-list');
            list.size = Math.min(Math.max(items.length, 2), 8);
            items.forEach(function (item) {
                var option = nearbyElement('option', '', item.text);
                option.addEventListener('dblclick', function () {
                    if (bridge !== null)
                        bridge.playAt(item.card, item.file, item.ms);
                });
                list.appendChild(option);
            });
            box.appendChild(list);
            box.appendChild(nearbyElement('div', 'nearby-hint', texts.hint));
        }
        L.DomEvent.disableClickPropagation(box);
        L.DomEvent.disableScrollPropagation(box);
        if (nearbyPopup === null)
            nearbyPopup = L.popup({ maxWidth: 420, minWidth: 240 });
        nearbyPopup.setLatLng(mapPoint(lat, lon)).setContent(box);
        if (!map.hasLayer(nearbyPopup))
            nearbyPopup.openOn(map);
    } catch (e) {
    }
}

function nearby_close() {
    try {
        if (nearbyPopup !== null)
            map.closePopup(nearbyPopup);
    } catch (e) {
    }
}
