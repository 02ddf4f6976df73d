#pragma once
// Gnaural's XML schedules (.gnaural): <schedule> with <title>, <schedule_description>,
// <author>, <totaltime>, <loops> and <voice> elements, each with a <type> (0 binaural
// beat, 1 pink noise, 2 sound file, 3 and 4 isochronic tones, 5 water drops, 6 rain),
// <voice_mute> and <entries> of <entry duration= volume_left= volume_right= beatfreq=
// basefreq=>. A voice's entries run one after another, each a straight line to the
// next; the last one's values hold to the end. The first binaural-beat voice gives the
// frequency, the carrier and the volume, the first pink-noise voice the background;
// other voices are reported, not carried.
#include <string>

#include "programs/import/ImportedProgram.h"

namespace sonavis {

// Throws ImportError naming the element and its line.
ImportedProgram ImportGnaural(const std::string& text);

} // namespace sonavis
