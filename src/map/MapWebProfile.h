#pragma once

class QWebEngineProfile;

// The web profile every map page runs in. Named and kept on disk, so the
// tiles a user has seen come from the HTTP cache at the next start (and
// when the network is gone), as tile servers ask of their clients; the cache
// lives in the program's folder of the user's cache home and is bounded in
// size. Requests name the program and its version in their User-Agent.
// Created at the first call and owned by the application object, so it
// outlives every page.
QWebEngineProfile* MapWebProfile();
