#!/usr/bin/env bash
# Makes the short Ogg Vorbis file of the player tests: a synthesized tone, encoded by oggenc.
#   make_test_ogg.sh OUTPUT.ogg SECONDS RATE CHANNELS
set -euo pipefail
out=$1 seconds=$2 rate=$3 channels=$4
wav=$(mktemp --suffix=.wav)
trap 'rm -f "$wav"' EXIT
perl -e '
  my ($seconds, $rate, $channels) = @ARGV;
  my $frames = int($seconds * $rate);
  my $data = "";
  for my $i (0 .. $frames - 1) {
    my $v = int(12000 * sin(6.283185307 * 440 * $i / $rate));
    $data .= pack("s<", $v) x $channels;
  }
  my $align = 2 * $channels;
  print "RIFF", pack("V", 36 + length $data), "WAVE";
  print "fmt ", pack("VvvVVvv", 16, 1, $channels, $rate, $rate * $align, $align, 16);
  print "data", pack("V", length $data), $data;
' "$seconds" "$rate" "$channels" > "$wav"
oggenc -Q -o "$out" "$wav"
