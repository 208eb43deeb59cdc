#pragma once

// Texts of the drive explorer: the map's place search, the G-force events and
// the trip figures of a group.
enum DriveStringId : unsigned {
    IDS_NEAR_TITLE = 240,         // "Recordings near here"
    IDS_NEAR_RADIUS = 241,        // "Radius (m)"
    IDS_NEAR_NONE = 242,          // "No recording passed within this radius."
    IDS_EVENT_BRAKING = 243,      // "Harsh braking"
    IDS_EVENT_ACCELERATION = 244, // "Harsh acceleration"
    IDS_EVENT_CORNERING = 245,    // "Hard cornering"
    IDS_EVENT_BUMP = 246,         // "Bump"
    IDS_TRIP_DISTANCE = 247,      // "Distance"
    IDS_TRIP_DRIVING_TIME = 248,  // "Driving time"
    IDS_TRIP_TOP_SPEED = 249,     // "Top speed"
    IDS_TRIP_AVERAGE_SPEED = 250, // "Average speed"
    IDS_NEAR_HINT = 251,          // "Double-click a recording to play it from that moment."
    IDS_NEXT_EVENT = 252,         // "Next G-force event"
    IDS_PREVIOUS_EVENT = 253,     // "Previous G-force event"
    IDS_MAP_FOLLOW = 280,         // "Follow the vehicle"
    IDS_EVENT_IMPACT = 285,       // "Impact"
};
