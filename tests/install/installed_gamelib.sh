# Sourced by the scripts that build against an installed GameLib: points
# pkg-config, the loader and PATH (for glapack) at the one under $prefix and
# sets libdir. Ends the script when $prefix holds no gamelib.pc.
libdir=
for dir in "$prefix/lib" "$prefix/lib/$(gcc -dumpmachine)" "$prefix/lib64"; do
  [ -f "$dir/pkgconfig/gamelib.pc" ] && libdir=$dir && break
done
[ -n "$libdir" ] || { echo "FAILED: no gamelib.pc under $prefix"; exit 1; }
export PKG_CONFIG_PATH="$libdir/pkgconfig${PKG_CONFIG_PATH:+:$PKG_CONFIG_PATH}"
# Where the shared library is not in the loader's own places, say where it is.
[ "$prefix" = /usr ] || export LD_LIBRARY_PATH="$libdir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
export PATH="$prefix/bin:$PATH"
