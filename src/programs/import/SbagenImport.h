#pragma once
// SBaGen's text sequences (.sbg), as its documentation describes them:
//   # comment, ## a line of the description
//   -OPTIONS                       options (reported, not carried)
//   name: tone tone ...            a tone set: CARRIER+BEAT/AMP, CARRIER-BEAT/AMP,
//                                  pink/AMP, white/AMP, brown/AMP, - (nothing);
//                                  bell, spin:, mix/, CARRIER@PULSE/ and waveNN:
//                                  tones are reported, not carried
//   name: { ... }                  a block (reported, not carried)
//   TIME [FADE] name [->]          TIME: NOW, NOW+HH:MM[:SS], +HH:MM[:SS] (after the
//                                  previous line) or HH:MM[:SS] (clock time; the first
//                                  one is the program's start, a later one earlier
//                                  than the one before it is taken as the next day
//                                  only from the afternoon into the morning)
// A line ending in "->" slides to the next line's set; any other change is a step.
// The first binaural tone of a set gives the frequency, the carrier and the volume;
// its noise the background.
#include <string>

#include "programs/import/ImportedProgram.h"

namespace sonavis {

// Throws ImportError naming the line.
ImportedProgram ImportSbagen(const std::string& text);

} // namespace sonavis
