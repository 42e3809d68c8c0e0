#!/usr/bin/env bash
# Makes a short Ogg Vorbis file of the player tests and benches, encoded by oggenc: a
# synthesized tone, or with `noise` a noise that encodes to about the size of music.
#   make_test_ogg.sh OUTPUT.ogg SECONDS RATE CHANNELS [noise]
set -euo pipefail
out=$1 seconds=$2 rate=$3 channels=$4 signal=${5:-tone}
wav=$(mktemp --suffix=.wav)
trap 'rm -f "$wav"' EXIT
perl -e '
  my ($seconds, $rate, $channels, $signal) = @ARGV;
  my $frames = int($seconds * $rate);
  my $data = "";
  my $x = 12345;
  for my $i (0 .. $frames - 1) {
    if ($signal eq "noise") {
      for my $c (1 .. $channels) {
        $x = ($x * 1103515245 + 12345) % 2147483648;
        $data .= pack("s<", (($x >> 12) % 16000) - 8000);
      }
    } else {
      my $v = int(12000 * sin(6.283185307 * 440 * $i / $rate));
      $data .= pack("s<", $v) x $channels;
    }
  }
  my $align = 2 * $channels;
  print "RIFF", pack("V", 36 + length $data), "WAVE";
  print "fmt ", pack("VvvVVvv", 16, 1, $channels, $rate, $rate * $align, $align, 16);
  print "data", pack("V", length $data), $data;
' "$seconds" "$rate" "$channels" "$signal" > "$wav"
oggenc -Q -o "$out" "$wav"
