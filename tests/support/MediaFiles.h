#pragma once
// Tiny music and sound files that the tests write themselves.
#include <string>

// A type-0 MIDI file: one piano note (middle C), held for the given time at 120 beats
// per minute.
void WriteMidiFile(const std::string& path, int milliseconds);

// A 16-bit mono PCM WAV file at 22050 Hz holding a square wave of the given length.
void WriteWaveFile(const std::string& path, int milliseconds);

// Whether a raw signed 16-bit audio file (as SDL's disk driver writes) holds any sample
// other than silence.
bool HoldsSound(const std::string& rawPath);
