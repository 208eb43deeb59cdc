#pragma once

// The main window's skin buttons, one member each: the same set holds the
// buttons themselves, their places and their skins.
template <typename T>
struct WindowButtons {
    // In the order the buttons are created, which is their keyboard focus order.
    T play{}, stop{}, fast{}, slow{};
    T conf{}, del{}, save{}, snap{}, open{};
    T loop{}, kml{}, map{}, gsr{}, lock{};
    T close{}, maximise{}, minimise{}, about{};
    T sizeS{}, sizeM{}, sizeL{};
    T mute{};
};

// Calls step(a.x, b.x) for every button x of two sets, in the order the
// buttons are declared.
template <typename A, typename B, typename Step>
void ForEachButtonPair(A& a, B& b, Step&& step)
{
    step(a.play, b.play);
    step(a.stop, b.stop);
    step(a.fast, b.fast);
    step(a.slow, b.slow);
    step(a.conf, b.conf);
    step(a.del, b.del);
    step(a.save, b.save);
    step(a.snap, b.snap);
    step(a.open, b.open);
    step(a.loop, b.loop);
    step(a.kml, b.kml);
    step(a.map, b.map);
    step(a.gsr, b.gsr);
    step(a.lock, b.lock);
    step(a.close, b.close);
    step(a.maximise, b.maximise);
    step(a.minimise, b.minimise);
    step(a.about, b.about);
    step(a.sizeS, b.sizeS);
    step(a.sizeM, b.sizeM);
    step(a.sizeL, b.sizeL);
    step(a.mute, b.mute);
}

template <typename Set, typename Step>
void ForEachButton(Set& set, Step&& step)
{
    ForEachButtonPair(set, set, [&](auto& button, auto&) { step(button); });
}
