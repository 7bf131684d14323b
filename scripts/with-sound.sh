#!/usr/bin/env bash
# Runs a command with a private PulseAudio server whose only sink is a null
# sink, so that sound plays (to nowhere) on machines without sound hardware.
set -u
PA_STARTED=0
if command -v pulseaudio >/dev/null 2>&1; then
  export PULSE_RUNTIME_PATH="$XDG_RUNTIME_DIR/pulse"
  mkdir -p "$PULSE_RUNTIME_PATH"
  if pulseaudio --daemonize=yes --exit-idle-time=-1 --disallow-exit -n \
       --load="module-null-sink sink_name=null" \
       --load="module-native-protocol-unix" >/dev/null 2>&1; then
    PA_STARTED=1
    export PULSE_SERVER="unix:$PULSE_RUNTIME_PATH/native"
  else
    echo "note: PulseAudio could not be started; sound tests will be skipped" >&2
  fi
fi
"$@"
rc=$?
if [ "$PA_STARTED" = 1 ]; then
  pulseaudio --kill >/dev/null 2>&1 || true
fi
exit $rc
