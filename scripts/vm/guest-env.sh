# Environment of every job in the test VM (run.sh puts it before the job).
HOME=/root
# The 32-bit prefix made while the image was built; snapshot=on keeps it clean.
WINEPREFIX=/opt/typeferry/prefix
WINEARCH=win32
WINEDEBUG=-all
export HOME WINEPREFIX WINEARCH WINEDEBUG
