"""The game the alerts' test and benchmark score in: the sample, still running."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "publish"))
from publish_rig import GameFile  # noqa: E402

GOAL_PLAY = (b'<play vh="H" number="301" team="HOL" clock="92:30" action="GOAL" '
             b'text="GOAL by HOL Ann Lee.">\n   </play>\n   ')
GOAL_ROW = b'  <score vh="H" prd="2" time="92:30" name="Ann Lee" number="8" id="G8">\n  </score>\n'
LAST_PLAY = b'<currentscore vscore="0" hscore="7">'


class Game:
    """The sample game, still running; then with an eighth home goal; then over."""

    def __init__(self, source_dir, folder, name="live.xml"):
        template = os.path.join(folder, "template-" + name)
        with open(os.path.join(source_dir, "samples", "sogame.xml"), "rb") as f:
            data = f.read().replace(b'complete="Y"', b'complete="N"')
        with open(template, "wb") as f:
            f.write(data)
        self.file = GameFile(template, os.path.join(folder, name))
        self.path = self.file.path
        self.file.write()

    def score_eighth(self, final=False):
        data = self.file.bytes_with(8).replace(b" </scores>", GOAL_ROW + b" </scores>")
        data = data.replace(LAST_PLAY, GOAL_PLAY + LAST_PLAY)
        if final:
            data = data.replace(b'complete="N"', b'complete="Y"')
        self.file.write_bytes(data)
