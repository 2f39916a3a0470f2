%PATH%
zip -X -r -q -D -y -n mimetype %FILE% mimetype .
