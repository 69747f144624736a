# Sourced by the test scripts that run programs beside the game (Xvfb,
# xdotool, ImageMagick, a window manager); scripts/packages.txt installs them
# all. need_tool TOOL...: goes on when each is a program on PATH; else skips
# the test (exit 77), naming the tool, unless tools are required: then it
# fails, naming it. They are required where ZUMBAT_REQUIRE_TOOLS is set (the
# test command sets it) and under CI=true.
need_tool() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null && continue
    if [ -n "${ZUMBAT_REQUIRE_TOOLS:-}" ] && [ "$ZUMBAT_REQUIRE_TOOLS" != 0 ] || [ "${CI:-}" = true ]; then
      echo "FAILED: $tool is not installed, and the tests require it"
      exit 1
    fi
    echo "$tool is not installed: skipped"
    exit 77
  done
}
