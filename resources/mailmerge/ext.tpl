%PATH%
unzip -o -q %FILE%
