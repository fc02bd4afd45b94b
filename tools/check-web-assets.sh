#!/usr/bin/env bash
# Lints the web page files as the program serves them (src/web/assets): eslint for the scripts,
# stylelint for the style sheet, html-validate for the pages. The linters and their rules are in
# tools/web-lint, installed by tools/install-deps.sh at the versions of its lock file.
set -euo pipefail
cd "$(dirname "$0")/.."
lint=tools/web-lint
bin=$lint/node_modules/.bin
for tool in eslint stylelint html-validate; do
    if [ ! -x "$bin/$tool" ]; then
        echo "$tool is missing from $lint: run tools/install-deps.sh" >&2
        exit 1
    fi
done
status=0
"$bin/eslint" --config "$lint/eslint.config.mjs" --max-warnings 0 src/web/assets || status=1
"$bin/stylelint" --config "$lint/stylelint.config.mjs" --max-warnings 0 'src/web/assets/*.css' ||
    status=1
"$bin/html-validate" --config "$lint/htmlvalidate.json" --max-warnings 0 src/web/assets/*.html ||
    status=1
exit "$status"
