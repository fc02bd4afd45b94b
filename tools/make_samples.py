#!/usr/bin/env python3
"""Writes Kelvo's sample files, and on request a large generated game for the benchmarks.

    tools/make_samples.py                      samples/sogame.xml, vseas.xml, hseas.xml, hcar.xml
    tools/make_samples.py --out-dir DIR        the same four files into DIR
    tools/make_samples.py --large PATH [--plays N]
                                               only a large complete game (N plays, default 20000)

The output is the same on every run: no clock, no randomness beyond a fixed-seed generator.

The sample game, Riverbend Otters (visitor) at Hollin Larks (home), 0-7:
  - 25 player elements in the first team element (visitor) and 21 in the second (home), each count
    including the team's "TM" row; the home line is "2,5" with score 7;
  - 7 goals (the first in period 1 at 29:23, by a home player), 6 cautions (one a team card without
    a name), 2 goalie changes;
  - 129 `play` elements in periods 1 and 2, besides which the periods hold `comment` and
    `currentscore` elements (a running score after every goal).
Both teams' statistics add up: player lines, totals, line scores and the play-by-play agree.
It is written the way a scoring program that never self-closes an element writes: every element
gets an end tag on its own line, CRLF line ends, no XML declaration and no newline after the root's
end tag. The visitor's names read "Last, First", the home team's "First Last"; the season and career
files spell them in other styles, so players are paired by their name keys. One name carries an
8-bit (Latin-1) character and one an apostrophe written as a reference.
"""

import argparse
import os
import sys

CRLF = "\r\n"
ENCODING = "latin-1"

VIS, HOME = "RVB", "HOL"
VIS_NAME, HOME_NAME = "Riverbend Otters", "Hollin Larks"


def escape(value):
    value = str(value)
    for raw, ref in (("&", "&amp;"), ("<", "&lt;"), (">", "&gt;"), ('"', "&quot;"),
                     ("'", "&apos;")):
        value = value.replace(raw, ref)
    return value


class Writer:
    """Builds an XML text; `self_close` picks the style of elements without children."""

    def __init__(self, self_close, indent=" "):
        self.lines = []
        self.depth = 0
        self.self_close = self_close
        self.indent = indent

    @staticmethod
    def tag(name, attrs):
        parts = [name] + ['%s="%s"' % (k, escape(v)) for k, v in attrs if v is not None]
        return " ".join(parts)

    def leaf(self, name, *attrs):
        pad = self.indent * self.depth
        if self.self_close:
            self.lines.append("%s<%s/>" % (pad, self.tag(name, attrs)))
        else:
            self.lines.append("%s<%s>" % (pad, self.tag(name, attrs)))
            self.lines.append("%s</%s>" % (pad, name))

    def open(self, name, *attrs):
        self.lines.append("%s<%s>" % (self.indent * self.depth, self.tag(name, attrs)))
        self.depth += 1

    def close(self, name):
        self.depth -= 1
        self.lines.append("%s</%s>" % (self.indent * self.depth, name))

    def text(self):
        return CRLF.join(self.lines)


# ---------------------------------------------------------------------------------------------
# Rosters. (uni, name, played, started, figures); figures name the statistics of the game.

def P(uni, name, played=True, started=True, **figures):
    return {"uni": uni, "name": name, "played": played, "started": started, "fig": figures}


VIS_ROSTER = [
    P("1", "Dorn, Pia", pos="GK", gk=("60:00", 4, 5, "4,1", 9), loss="0-1-0"),
    P("2", "Achter, Lina", fouls=2),
    P("3", "Brook, Nell", fouls=1, dsave=1),
    P("4", "Castell, Ren\u00e9e", fouls=1),
    P("5", "Brandt, Kay", fouls=3, yellow=1, red=1, count=2),
    P("6", "Engel, Mara", fouls=2),
    P("7", "Falk, Jora", sh=2, sog=1, fouls=1),
    P("8", "O'Dell, Kit", fouls=2, yellow=1, count=1),
    P("9", "Hale, Suvi", sh=3, sog=2),
    P("10", "Ivers, Tamsin", sh=2, sog=1),
    P("11", "Jessop, Wren", sh=1, sog=1),
    P("12", "Kell, Ada", started=False, fouls=1),
    P("13", "Lund, Bea", started=False),
    P("14", "Marsh, Coral", started=False, sh=1),
    P("15", "Nye, Dagny", played=False),
    P("16", "Orr, Elsa", played=False),
    P("17", "Penn, Fay", started=False, fouls=1),
    P("18", "Quist, Gala", played=False),
    P("19", "Rook, Hedda", played=False),
    P("20", "Sall, Ines", played=False),
    P("21", "Tarn, Juno", played=False),
    P("22", "Ubel, Kira", played=False),
    P("23", "Voss, Lark", played=False),
    P("30", "Vance, Ilse", started=False, pos="GK", gk=("30:00", 3, 2, "0,2", 5)),
    P("TM", "TEAM", played=False, yellow=1, count=1),
]

HOME_ROSTER = [
    P("00", "Tess Marlow", pos="GK", gk=("90:00", 0, 5, "2,3", 5), win="1-0-0", sho=1),
    P("0", "Nadia Brisk", sh=2, sog=2, g=1, a=1, ps=1, psatt=1),
    P("2", "Cleo Hart", fouls=1),
    P("3", "Dana Wick", fouls=1),
    P("4", "Jo Pike", fouls=3, yellow=1, count=1),
    P("5", "Maren Holt", sh=1, sog=1, fouls=2),
    P("6", "Rosa Ferrin", fouls=2, yellow=1, count=1),
    P("7", "Ivy Crane", sh=3, sog=1, a=2),
    P("9", "Ann Lee", sh=6, sog=4, g=3, a=1, gw=1, ua=1, fg=1, hat=1),
    P("11", "Greta Sloan", sh=2, sog=1),
    P("14", "Hanne Duval", sh=4, sog=3, g=2, a=1),
    P("17", "Lotte Amsel", started=False, sh=2, sog=1, g=1),
    P("21", "Olive Stroud", started=False, sh=1, sog=1, a=1),
    P("8", "Perri Gale", started=False, sh=1, a=1),
    P("10", "Uma Fenn", started=False, fouls=1),
    P("12", "Yara Mott", started=False, fouls=1),
    P("13", "Zita Pell", played=False),
    P("15", "Bea Kinnear", played=False),
    P("16", "Cass Doyle", played=False),
    P("1", "Wynn Atley", played=False, pos="GK"),
    P("TM", "TEAM", played=False),
]

# Line scores by period: goals, shots, saves, fouls, corners, offsides.
LINES = {
    "V": {"score": (0, 0), "shots": (4, 5), "saves": (4, 3), "fouls": (8, 6),
          "corners": (2, 2), "offsides": (1, 1)},
    "H": {"score": (2, 5), "shots": (10, 12), "saves": (2, 3), "fouls": (5, 6),
          "corners": (3, 5), "offsides": (1, 2)},
}

# (prd, time as written, scorer, assist1, assist2, type, seasong, seasona1, seasona2, desc)
GOALS = [
    (1, "29:23", "Ann Lee", "Ivy Crane", None, None, 6, 4, None, None),
    (1, "41:07", "Hanne Duval", "Ann Lee", "Ivy Crane", None, 3, 3, 5,
     "Header at the near post after a short corner"),
    (2, "50:12", "Ann Lee", None, None, None, 7, None, None, None),
    (2, "58:30", "Nadia Brisk", None, None, "PS", 2, None, None,
     "Penalty kick low into the left corner"),
    (2, "66:45", "Hanne Duval", "Nadia Brisk", None, None, 4, 4, None, None),
    (2, "78:02", "Ann Lee", "Olive Stroud", None, None, 8, 1, None,
     "Curled in from 20 yards off the post & in; hat trick"),
    (2, "91:10", "Lotte Amsel", "Perri Gale", "Hanne Duval", None, 1, 2, 2, None),
]

# (vh, prd, time as written, name or None for a team card, type)
CAUTIONS = [
    ("V", 1, "8:14", "Brandt, Kay", "YELLOW"),
    ("H", 1, "33:40", "Jo Pike", "YELLOW"),
    ("V", 1, "44:10", None, "YELLOW"),
    ("V", 2, "63:05", "O'Dell, Kit", "YELLOW"),
    ("V", 2, "70:20", "Brandt, Kay", "RED"),
    ("H", 2, "84:51", "Rosa Ferrin", "YELLOW"),
]

GOALIE_CHANGES = [("H", 1, "0:00", "00", "Tess Marlow"), ("V", 2, "60:00", "30", "Vance, Ilse")]

# ---------------------------------------------------------------------------------------------
# Play-by-play. A play is (clock or None, vh or None, action, text); ("comment", text) and
# ("score", hscore, vscore) stand for the other two entry kinds.

PERIOD1 = [
    ("comment", "Kickoff delayed four minutes by a lightning check"),
    ("00:00", None, "START", "Start of 1st period. RVB kicks off toward the north goal."),
    ("01:12", "V", "FOUL", "Foul on RVB Achter, Lina."),
    ("01:58", "H", "FK", "Free kick by HOL Maren Holt, cleared by RVB Brook, Nell."),
    (None, "V", "THROW", "Long throw-in by RVB Achter, Lina."),
    ("03:30", "H", "SHOT", "Shot by HOL Ivy Crane, wide right."),
    ("04:15", "V", "GK", "Goal kick by RVB Dorn, Pia."),
    ("05:02", "V", "OFFSIDE", "Offside against RVB Hale, Suvi."),
    ("06:25", "H", "FOUL", "Foul on HOL Jo Pike."),
    ("07:10", "V", "FK", "Free kick by RVB Engel, Mara."),
    ("07:40", "V", "SHOT", "Shot by RVB Falk, Jora, high."),
    ("08:02", "H", "GK", "Goal kick by HOL Tess Marlow."),
    ("08:14", "V", "FOUL", "Foul on RVB Brandt, Kay."),
    ("08:14", "V", "YC", "Yellow card on RVB Brandt, Kay."),
    (None, None, "MSG", "Caution for a late tackle from behind"),
    ("09:02", "H", "FK", "Free kick by HOL Jo Pike."),
    ("10:31", "H", "CORNER", "Corner kick by HOL Ivy Crane."),
    ("10:35", "H", "SHOT", "Shot by HOL Greta Sloan, wide left."),
    ("11:50", "V", "GK", "Goal kick by RVB Dorn, Pia."),
    ("12:48", "V", "FOUL", "Foul on RVB Engel, Mara."),
    ("13:05", "H", "SHOT", "Shot by HOL Maren Holt, SAVE Dorn, Pia."),
    ("14:20", "V", "CORNER", "Corner kick by RVB Ivers, Tamsin."),
    ("14:24", "V", "SHOT", "Shot by RVB Hale, Suvi, SAVE Tess Marlow."),
    ("15:30", "H", "GK", "Goal kick by HOL Tess Marlow."),
    ("16:02", "H", "FOUL", "Foul on HOL Cleo Hart."),
    ("17:45", "V", "FOUL", "Foul on RVB Achter, Lina."),
    ("18:10", "H", "FK",
     "Free kick by HOL Jo Pike from 30 yards, headed clear by RVB Castell, Ren\u00e9e."),
    ("19:33", "H", "SHOT", "Shot by HOL Ann Lee, SAVE Dorn, Pia."),
    ("20:40", "H", "CORNER", "Corner kick by HOL Nadia Brisk."),
    (None, None, "MSG", "Play stopped for an injury to RVB Engel, Mara; she continues"),
    ("20:55", "V", "GK", "Goal kick by RVB Dorn, Pia."),
    ("22:15", "V", "SHOT", "Shot by RVB Hale, Suvi, wide right."),
    ("23:50", "H", "FOUL", "Foul on HOL Dana Wick."),
    ("24:02", "V", "FK", "Free kick by RVB Brandt, Kay, into the wall."),
    ("25:37", "H", "OFFSIDE", "Offside against HOL Ann Lee."),
    ("26:10", "V", "FOUL", "Foul on RVB Castell, Ren\u00e9e."),
    ("27:44", "H", "SHOT", "Shot by HOL Greta Sloan, SAVE Dorn, Pia."),
    ("28:30", None, "MSG", "Water break"),
    ("29:23", "H", "GOAL",
     "GOAL by HOL Ann Lee, Assist by Ivy Crane, goal number 6 of the season."),
    ("score", 1, 0),
    (None, None, "MSG", "Goal came from a through ball down the right wing"),
    ("30:00", "V", "KO", "Kickoff by RVB."),
    ("31:05", "V", "FOUL", "Foul on RVB Brook, Nell."),
    ("32:18", "V", "SHOT", "Shot by RVB Ivers, Tamsin, SAVE Tess Marlow."),
    ("33:40", "H", "FOUL", "Foul on HOL Jo Pike."),
    ("33:40", "H", "YC", "Yellow card on HOL Jo Pike."),
    ("35:02", "H", "SHOT", "Shot by HOL Ivy Crane, SAVE Dorn, Pia."),
    ("35:40", "V", "CLEAR",
     "*Sliding tackle by RVB Brook, Nell stops a HOL breakaway at the edge of the box."),
    ("36:50", "H", "FOUL", "Foul on HOL Maren Holt."),
    ("37:21", "V", "CORNER", "Corner kick by RVB Falk, Jora."),
    ("38:04", "H", "SHOT", "Shot by HOL Ann Lee, wide left."),
    ("38:40", "V", "GK", "Goal kick by RVB Dorn, Pia."),
    ("39:30", "V", "FOUL", "Foul on RVB Brandt, Kay."),
    ("40:12", "H", "SHOT", "Shot by HOL Hanne Duval, over the bar."),
    ("41:00", "H", "CORNER", "Corner kick by HOL Ivy Crane."),
    ("41:07", "H", "GOAL", "GOAL by HOL Hanne Duval, Assist by Ann Lee and Ivy Crane, "
     "goal number 3 of the season."),
    ("score", 2, 0),
    (None, None, "MSG", "Goal came from a short corner: Ivy Crane played it to Ann Lee, "
     "whose cross found Hanne Duval unmarked at the near post"),
    ("42:30", "V", "FOUL", "Foul on RVB Falk, Jora."),
    ("43:05", "H", "GK", "Goal kick by HOL Tess Marlow."),
    ("44:10", "V", "YC", "Yellow card on RVB bench for dissent."),
    ("45:00", None, "MSG", "Two minutes of stoppage time"),
    ("46:30", None, "END", "End of 1st period."),
]

PERIOD2 = [
    ("comment", "Wind picked up at halftime, now blowing toward the south goal"),
    ("45:00", None, "START", "Start of 2nd period. HOL kicks off."),
    ("45:00", "H", "SUB", "HOL substitution: Olive Stroud for Cleo Hart."),
    ("45:00", "V", "SUB", "RVB substitution: Kell, Ada for Brook, Nell."),
    ("46:52", "H", "FOUL", "Foul on HOL Jo Pike."),
    ("47:30", "H", "GK", "Goal kick by HOL Tess Marlow."),
    ("48:20", "V", "SHOT", "Shot by RVB Hale, Suvi, SAVE Tess Marlow."),
    ("49:05", "H", "CORNER", "Corner kick by HOL Ivy Crane."),
    ("50:12", "H", "GOAL", "GOAL by HOL Ann Lee, unassisted, goal number 7 of the season."),
    ("score", 3, 0),
    ("51:00", "V", "KO", "Kickoff by RVB."),
    ("51:40", "V", "FOUL", "Foul on RVB Engel, Mara."),
    ("52:20", "H", "FK", "Free kick by HOL Maren Holt from the left touchline curls over the "
     "wall, strikes the crossbar and is scrambled away by RVB Achter, Lina before Ann Lee can "
     "reach the rebound."),
    ("53:40", "H", "SHOT", "Shot by HOL Nadia Brisk, SAVE Dorn, Pia."),
    ("54:15", "H", "OFFSIDE", "Offside against HOL Hanne Duval."),
    (None, "H", "THROW", "Long throw-in by HOL Dana Wick."),
    ("55:10", "H", "SUB", "HOL substitution: Lotte Amsel for Greta Sloan."),
    ("56:30", "H", "FOUL", "Foul on HOL Rosa Ferrin."),
    ("57:48", "V", "FOUL", "Foul on RVB Brandt, Kay, in the penalty area."),
    (None, None, "MSG", "Penalty kick awarded for a trip on HOL Ann Lee"),
    ("58:30", "H", "GOAL",
     "GOAL by HOL Nadia Brisk, penalty kick, goal number 2 of the season."),
    ("score", 4, 0),
    ("59:10", "V", "KO", "Kickoff by RVB."),
    ("60:00", "V", "SUB", "RVB goalkeeper change: Vance, Ilse in for Dorn, Pia."),
    ("60:45", "H", "SHOT", "Shot by HOL Ivy Crane, wide left."),
    ("61:30", "V", "CORNER", "Corner kick by RVB Hale, Suvi."),
    ("61:34", "V", "SHOT", "Shot by RVB Ivers, Tamsin, over the bar."),
    ("61:50", "H", "GK", "Goal kick by HOL Tess Marlow."),
    ("62:00", "V", "SUB", "RVB substitution: Lund, Bea for Engel, Mara."),
    ("63:05", "V", "FOUL", "Foul on RVB O'Dell, Kit."),
    ("63:05", "V", "YC", "Yellow card on RVB O'Dell, Kit."),
    ("64:50", "H", "FOUL", "Foul on HOL Maren Holt."),
    ("65:30", "V", "FK", "Free kick by RVB Achter, Lina."),
    ("66:10", "H", "CORNER", "Corner kick by HOL Nadia Brisk."),
    ("66:45", "H", "GOAL",
     "GOAL by HOL Hanne Duval, Assist by Nadia Brisk, goal number 4 of the season."),
    ("score", 5, 0),
    ("67:20", "V", "KO", "Kickoff by RVB."),
    ("68:00", "V", "SUB", "RVB substitution: Marsh, Coral for Ivers, Tamsin."),
    ("69:12", "V", "SHOT", "Shot by RVB Falk, Jora, SAVE Tess Marlow."),
    ("70:00", "H", "SUB", "HOL substitution: Yara Mott for Dana Wick."),
    ("70:20", "V", "RC",
     "Red card on RVB Brandt, Kay, second caution; RVB plays on with ten players."),
    ("71:35", "H", "OFFSIDE", "Offside against HOL Lotte Amsel."),
    ("72:15", "H", "SHOT", "Shot by HOL Hanne Duval, SAVE Vance, Ilse."),
    ("73:02", "V", "FOUL", "Foul on RVB O'Dell, Kit."),
    ("74:20", "H", "CORNER", "Corner kick by HOL Ann Lee."),
    ("74:25", "H", "SHOT", "Shot by HOL Ann Lee, wide right."),
    ("75:00", "V", "SUB", "RVB substitution: Penn, Fay for Falk, Jora."),
    ("75:30", "H", "SUB", "HOL substitution: Perri Gale for Ivy Crane."),
    ("76:00", "V", "GK", "Goal kick by RVB Vance, Ilse."),
    ("76:40", "V", "OFFSIDE", "Offside against RVB Marsh, Coral."),
    ("77:05", "H", "FOUL", "Foul on HOL Yara Mott."),
    ("78:02", "H", "GOAL", "GOAL by HOL Ann Lee, Assist by Olive Stroud, goal number 8 of the "
     "season."),
    ("score", 6, 0),
    (None, None, "MSG", "Third goal of the game for Ann Lee, her first hat trick"),
    ("78:40", "V", "KO", "Kickoff by RVB."),
    ("79:10", "V", "SHOT", "Shot by RVB Jessop, Wren, SAVE Tess Marlow."),
    ("80:00", "H", "SUB", "HOL substitution: Uma Fenn for Jo Pike."),
    ("81:15", "V", "FOUL", "Foul on RVB Kell, Ada."),
    ("82:30", "V", "SHOT", "Shot by RVB Marsh, Coral, wide left."),
    ("82:35", "H", "GK", "Goal kick by HOL Tess Marlow."),
    ("83:00", "H", "FOUL", "Foul on HOL Uma Fenn."),
    ("84:51", "H", "FOUL", "Foul on HOL Rosa Ferrin."),
    ("84:51", "H", "YC", "Yellow card on HOL Rosa Ferrin."),
    ("85:30", "H", "SHOT", "Shot by HOL Olive Stroud, SAVE Vance, Ilse."),
    ("86:10", "V", "CORNER", "Corner kick by RVB Penn, Fay."),
    ("86:40", "V", "FOUL", "Foul on RVB Penn, Fay."),
    ("87:10", "V", "FK", "Free kick by RVB Achter, Lina, headed away by HOL Maren Holt."),
    ("87:55", "H", "SHOT", "Shot by HOL Perri Gale, wide right."),
    ("88:20", "H", "CORNER", "Corner kick by HOL Perri Gale."),
    ("89:05", "H", "SHOT", "Shot by HOL Lotte Amsel, over the bar."),
    (None, None, "MSG", "Four minutes of stoppage time"),
    ("90:30", "H", "CORNER", "Corner kick by HOL Hanne Duval."),
    ("91:10", "H", "GOAL", "GOAL by HOL Lotte Amsel, Assist by Perri Gale and Hanne Duval, "
     "goal number 1 of the season."),
    ("score", 7, 0),
    ("comment", "Hollin Larks stay unbeaten at home"),
    ("91:54", None, "END", "End of game."),
]

PLAY_COUNT = 129


# ---------------------------------------------------------------------------------------------
# The game file.

def write_venue(w):
    w.open("venue", ("gameid", "RVB-HOL-0927"), ("visid", VIS), ("visname", VIS_NAME),
           ("homeid", HOME), ("homename", HOME_NAME), ("date", "09/27/2025"),
           ("location", "Marsh Field, Hollin"), ("stadium", "Marsh Field"),
           ("start", "7:00 pm"), ("end", "8:58 pm"), ("neutralgame", "N"), ("nitegame", "Y"),
           ("duration", "1:58"), ("attend", "1873"), ("leaguegame", "Y"),
           ("schednote", ""))
    w.open("officials")
    w.leaf("official", ("title", "Referee"), ("name", "Mira Tolland"))
    w.leaf("official", ("title", "Asst. Referee"), ("name", "Gus Renner"))
    w.leaf("official", ("title", "Asst. Referee"), ("name", "Oda Farris"))
    w.leaf("official", ("title", "Scorer"), ("name", "Pell Warrick"))
    w.leaf("official", ("name", "Ivo Crest"), ("title", "4th Official"))
    w.close("officials")
    w.open("notes")
    w.leaf("note", ("text", "Weather: 14 C, clear, light wind from the north"))
    w.leaf("note", ("text", "Riverbend's Kay Brandt sent off at 70:20 (second caution)"))
    w.leaf("note", ("text", "Hollin Larks unbeaten at home this season"))
    w.close("notes")
    w.leaf("rules", ("prds", "2"), ("minutes", "45"), ("minutesot", "10"),
           ("shootoutshot", "5"), ("shootoutteam", "N"))
    w.leaf("show", ("fouls", "1"), ("fhk", "0"), ("sog", "1"), ("goaldesc", "1"),
           ("offsides", "1"))
    w.close("venue")
    w.open("stars")
    w.leaf("star", ("vh", "H"), ("uni", "9"), ("name", "Ann Lee"), ("rank", "1"))
    w.leaf("star", ("vh", "H"), ("uni", "00"), ("name", "Tess Marlow"), ("rank", "2"))
    w.leaf("star", ("vh", "V"), ("uni", "3"), ("name", "Brook, Nell"), ("rank", "3"))
    w.close("stars")
    w.leaf("status", ("complete", "Y"), ("period", "2"), ("clock", "91:54"),
           ("manualbox", "N"))


def stat_children(w, fig, played, started=True):
    """The statistics elements of a player or of the totals."""
    if not played:
        # Did not play: no children at all, except the team row's team cards.
        if fig.get("count"):
            w.leaf("penalty", ("count", fig["count"]), ("red", fig.get("red", 0)),
                   ("yellow", fig.get("yellow", 0)), ("green", 0), ("fouls", 0))
        return
    g, a = fig.get("g", 0), fig.get("a", 0)
    w.leaf("shots", ("sh", fig.get("sh", 0)), ("sog", fig.get("sog", 0)), ("g", g), ("a", a),
           ("pts", 2 * g + a), ("ps", fig.get("ps", 0)), ("psatt", fig.get("psatt", 0)))
    if g:
        w.leaf("goaltype", *[(k, fig.get(k, 0)) for k in
                             ("gw", "ua", "fg", "ot", "en", "hat", "gt", "so")])
    w.leaf("penalty", ("count", fig.get("count", 0)), ("red", fig.get("red", 0)),
           ("yellow", fig.get("yellow", 0)), ("green", fig.get("green", 0)),
           ("fouls", fig.get("fouls", 0)))
    w.leaf("misc", ("dsave", fig.get("dsave", 0)), ("minutes", fig.get("minutes")))
    if "gk" in fig:
        minutes, ga, saves, byprd, sog = fig["gk"]
        # This writer puts minutes late and the decision first, unlike the statistics order.
        w.open("goalie", ("win", fig.get("win")), ("loss", fig.get("loss")), ("gp", "1"),
               ("gs", "1" if started else "0"), ("ga", ga), ("saves", saves),
               ("savebyprd", byprd), ("sho", fig.get("sho", 0)), ("pen", 0), ("sog", sog),
               ("minutes", minutes))
        for prd, n in enumerate(byprd.split(","), 1):
            w.leaf("savesbyprd", ("prd", prd), ("saves", n))
        w.close("goalie")


def team_totals(roster):
    keys = ("sh", "sog", "g", "a", "ps", "psatt", "gw", "ua", "fg", "ot", "en", "hat", "gt", "so",
            "count", "red", "yellow", "green", "fouls", "dsave")
    total = {k: sum(p["fig"].get(k, 0) for p in roster) for k in keys}
    goalies = [p["fig"]["gk"] for p in roster if "gk" in p["fig"]]
    ga = sum(gk[1] for gk in goalies)
    saves = sum(gk[2] for gk in goalies)
    byprd = [sum(int(gk[3].split(",")[i]) for gk in goalies) for i in range(2)]
    sog = sum(gk[4] for gk in goalies)
    total["gk"] = ("90:00", ga, saves, "%d,%d" % tuple(byprd), sog)
    if ga == 0:
        total.update(win="1", sho=1)
    else:
        total["loss"] = "1"
    return total


def write_team(w, vh, code, name, record, roster):
    lines = LINES[vh]
    w.open("team", ("vh", vh), ("code", code), ("id", code), ("name", name),
           ("record", record), ("conf", "Lakes"))
    goals, shots = lines["score"], lines["shots"]
    w.open("linescore", ("periods", "2"), ("line", "%d,%d" % goals), ("score", sum(goals)),
           ("shotline", "%d,%d" % shots), ("shots", sum(shots)))
    for prd in (1, 2):
        w.leaf("lineprd", ("prd", prd), ("score", goals[prd - 1]), ("shots", shots[prd - 1]),
               ("saves", lines["saves"][prd - 1]), ("fouls", lines["fouls"][prd - 1]),
               ("corners", lines["corners"][prd - 1]),
               ("offsides", lines["offsides"][prd - 1]))
    w.close("linescore")
    w.open("totals", ("gp", "1"))
    stat_children(w, team_totals(roster), True)
    w.close("totals")
    for p in roster:
        w.open("player", ("uni", p["uni"]), ("code", p["uni"]), ("name", p["name"]),
               ("checkname", p["name"].upper().replace(" ", "")),
               ("gp", "1" if p["played"] else "0"),
               ("gs", "1" if p["played"] and p["started"] else "0"), ("pos", p["fig"].get("pos")))
        stat_children(w, p["fig"], p["played"], p["started"])
        w.close("player")
    w.close("team")


def write_scores(w):
    w.open("scores")
    for number, (prd, time, name, a1, a2, kind, sg, sa1, sa2, desc) in enumerate(GOALS, 1):
        w.leaf("score", ("vh", "H"), ("prd", prd), ("time", time), ("name", name),
               ("assist1", a1), ("assist2", a2), ("type", kind), ("seasong", sg),
               ("seasona1", sa1), ("seasona2", sa2), ("desc", desc), ("number", number),
               ("id", "G%d" % number))
    w.close("scores")
    w.open("penalties")
    for number, (vh, prd, time, name, kind) in enumerate(CAUTIONS, 1):
        w.leaf("pen", ("vh", vh), ("prd", prd), ("time", time), ("name", name),
               ("type", kind), ("number", number))
    w.close("penalties")
    w.open("goaliechanges")
    for number, (vh, prd, time, uni, name) in enumerate(GOALIE_CHANGES, 1):
        w.leaf("goaliechange", ("vh", vh), ("prd", prd), ("time", time), ("uni", uni),
               ("name", name), ("number", number))
    w.close("goaliechanges")


def write_period(w, number, clock, entries, counter):
    w.open("period", ("number", number), ("clock", clock))
    for e in entries:
        if e[0] == "comment":
            w.leaf("comment", ("text", e[1]))
        elif e[0] == "score":
            w.leaf("currentscore", ("vscore", e[2]), ("hscore", e[1]))
        else:
            play_clock, vh, action, text = e
            counter[0] += 1
            team = {"V": VIS, "H": HOME}.get(vh)
            w.leaf("play", ("vh", vh), ("number", counter[0]), ("team", team),
                   ("clock", play_clock), ("action", action), ("text", text))
    w.close("period")


def sample_game():
    plays = sum(1 for e in PERIOD1 + PERIOD2 if e[0] not in ("comment", "score"))
    assert plays == PLAY_COUNT, plays
    assert len(VIS_ROSTER) == 25 and len(HOME_ROSTER) == 21
    w = Writer(self_close=False)
    w.open("sogame", ("generated", "09/27/2025"), ("source", "Ovra scoring 1.16"))
    write_venue(w)
    write_team(w, "V", VIS, VIS_NAME, "3-5-1", VIS_ROSTER)
    write_team(w, "H", HOME, HOME_NAME, "7-2-1", HOME_ROSTER)
    write_scores(w)
    w.open("plays", ("format", "tokens"))
    counter = [0]
    write_period(w, 1, "46:30", PERIOD1, counter)
    write_period(w, 2, "91:54", PERIOD2, counter)
    w.close("plays")
    w.close("sogame")
    return w.text()


# ---------------------------------------------------------------------------------------------
# Season and career files (self-closing writer).

def season_stats(w, s):
    """s: dict of season figures in the season file's own attribute names."""
    w.leaf("shots", ("g", s.get("g", 0)), ("a", s.get("a", 0)),
           ("pts", 2 * s.get("g", 0) + s.get("a", 0)), ("sh", s.get("sh", 0)),
           ("sog", s.get("sog", 0)), ("pk", s.get("pk", 0)), ("pkatt", s.get("pkatt", 0)))
    w.leaf("goaltype", *[(k, s.get(k, 0)) for k in ("gw", "ua", "fg", "ot", "en", "hat", "gt",
                                                     "so")])
    w.leaf("cautions", ("count", s.get("yc", 0) + s.get("rc", 0)), ("foul", s.get("foul", 0)),
           ("rc", s.get("rc", 0)), ("yc", s.get("yc", 0)), ("gc", 0))
    w.leaf("misc", ("dsave", s.get("dsave", 0)), ("corner", s.get("corner", 0)),
           ("offside", s.get("offside", 0)))
    if "min" in s:
        w.leaf("goalie", ("gp", s["gp"]), ("gs", s["gs"]), ("minutes", s["min"]),
               ("ga", s["ga"]), ("gaavg", s["gaavg"]), ("saves", s["saves"]),
               ("savebyprd", s["byprd"]), ("svpct", s["svpct"]), ("sho", s["sho"]),
               ("w", s["w"]), ("l", s["l"]), ("t", s["t"]), ("pen", 0), ("sog", s["gsog"]))


def S(name, uni, gp, gs, **s):
    return dict(s, name=name, uni=uni, gp=gp, gs=gs)


# The visitor's season file writes names first name first; the home team's LAST,FIRST.
VIS_SEASON = [
    S("Pia Dorn", "1", 9, 9, min="716:47", ga=14, gaavg="1.76", saves=41, byprd="19,22",
      svpct=".745", sho=1, w=3, l=4, t=1, gsog=55),
    S("Lina Achter", "2", 9, 9, foul=11, yc=1),
    S("Nell Brook", "3", 9, 9, foul=6, dsave=2, a=1, sh=2, sog=1),
    S("Ren\u00e9e Castell", "4", 8, 8, foul=5, g=1, sh=4, sog=2),
    S("Kay Brandt", "5", 9, 9, foul=14, yc=2, g=1, sh=6, sog=3),
    S("Mara Engel", "6", 9, 7, foul=8, a=2, sh=5, sog=2),
    S("Jora Falk", "7", 9, 9, g=2, a=2, sh=14, sog=7, foul=4, corner=6),
    S("Kit O'Dell", "8", 7, 5, foul=9, yc=1, sh=3, sog=1),
    S("Suvi Hale", "9", 9, 9, g=5, a=1, sh=24, sog=13, gw=2, fg=2, offside=7),
    S("Tamsin Ivers", "10", 9, 9, g=2, a=3, sh=12, sog=5, pk=1, pkatt=1),
    S("Wren Jessop", "11", 9, 8, g=1, a=1, sh=8, sog=4),
    S("Ada Kell", "12", 6, 1, foul=2),
    S("Bea Lund", "13", 5, 0),
    S("Coral Marsh", "14", 8, 2, g=1, sh=6, sog=3, ua=1),
    S("Fay Penn", "17", 4, 0, foul=1),
    S("Ilse Vance", "30", 2, 0, min="93:13", ga=3, gaavg="2.90", saves=6, byprd="2,4",
      svpct=".667", sho=0, w=0, l=1, t=0, gsog=9),
    S("Hedda Rook", "19", 1, 0),
]

HOME_SEASON = [
    S("MARLOW,TESS", "00", 10, 10, min="716:47", ga=8, gaavg="1.00", saves=31, byprd="14,17",
      svpct=".795", sho=3, w=7, l=2, t=1, gsog=39),
    S("BRISK,NADIA", "0", 10, 10, g=1, a=3, sh=9, sog=5, pk=1, pkatt=2, foul=4),
    S("HART,CLEO", "2", 10, 10, foul=7, yc=1),
    S("WICK,DANA", "3", 9, 9, foul=5, a=1),
    S("PIKE,JO", "4", 10, 10, foul=12, yc=2, g=1, sh=3, sog=2),
    S("HOLT,MAREN", "5", 10, 9, foul=6, a=2, sh=7, sog=3),
    S("FERRIN,ROSA", "6", 10, 10, foul=9, sh=2, sog=1),
    S("CRANE,IVY", "7", 10, 10, g=2, a=3, sh=16, sog=8, corner=21),
    S("LEE,ANN", "9", 10, 10, g=5, a=2, sh=31, sog=18, gw=2, fg=3, offside=9),
    S("SLOAN,GRETA", "11", 10, 8, g=2, a=1, sh=11, sog=6),
    S("DUVAL,HANNE", "14", 10, 10, g=2, a=1, sh=14, sog=7, gw=1),
    S("AMSEL,LOTTE", "17", 7, 1, sh=4, sog=1),
    S("STROUD,OLIVE", "21", 8, 2, a=0, sh=3, sog=2),
    S("GALE,PERRI", "8", 9, 3, g=1, a=1, sh=6, sog=3),
    S("FENN,UMA", "10", 6, 0, foul=2),
    S("MOTT,YARA", "12", 5, 0, foul=1),
    S("PELL,ZITA", "13", 2, 0),
    S("ATLEY,WYNN", "1", 1, 0, min="3:13", ga=0, gaavg="0.00", saves=1, byprd="0,1",
      svpct="1.000", sho=0, w=0, l=0, t=0, gsog=1),
]


def season_file(team_code, team_name, record, players):
    games = sum(int(n) for n in record.split("-"))
    w = Writer(self_close=True)
    w.open("soseas", ("generated", "09/20/2025"))
    w.leaf("venue", ("homeid", team_code), ("homename", team_name), ("date", "09/20/2025"))
    w.leaf("rules", ("prds", "2"), ("minutes", "45"))
    w.open("team", ("id", team_code), ("name", team_name), ("record", record))
    w.open("games")
    for n, (date, opp, result) in enumerate((("08/29/2025", "Ashgrove", "W 2-1"),
                                             ("09/05/2025", "Pinecliff", "L 0-1"),
                                             ("09/12/2025", "Tallow Bay", "T 1-1")), 1):
        w.leaf("game", ("number", n), ("date", date), ("opponent", opp), ("result", result))
    w.close("games")
    w.open("totals", ("gp", games))
    season_stats(w, {"g": sum(p.get("g", 0) for p in players),
                     "a": sum(p.get("a", 0) for p in players),
                     "sh": sum(p.get("sh", 0) for p in players),
                     "sog": sum(p.get("sog", 0) for p in players)})
    w.close("totals")
    for p in players:
        w.open("player", ("uni", p["uni"]), ("code", p["uni"]), ("name", p["name"]),
               ("checkname", p["name"].upper()), ("gp", p["gp"]), ("gs", p["gs"]))
        season_stats(w, p)
        w.close("player")
    w.open("opponent", ("name", "Opponents"))
    w.open("totals", ("gp", games))
    season_stats(w, {"g": 11, "a": 8, "sh": 80, "sog": 41})
    w.close("totals")
    w.close("opponent")
    w.close("team")
    w.close("soseas")
    return w.text()


# Career years of the home players: (name as the career file writes it, uni, class, rows);
# each row (year, gp, gs, figures). The TOTAL row is the sum of the years.
HOME_CAREER = [
    ("Lee, Ann", "9", "SR", [("2023", 16, 12, {"g": 4, "a": 3, "sh": 30, "sog": 14, "gw": 1}),
                             ("2024", 18, 18, {"g": 9, "a": 5, "sh": 52, "sog": 27, "gw": 3}),
                             ("2025", 10, 10, {"g": 5, "a": 2, "sh": 31, "sog": 18, "gw": 2})]),
    ("Marlow, Tess", "00", "JR",
     [("2024", 17, 17, {"min": "1530:00", "ga": 19, "saves": 70, "byprd": "33,37", "sho": 5,
                        "w": 10, "l": 5, "t": 2, "gsog": 89}),
      ("2025", 10, 10, {"min": "716:47", "ga": 8, "saves": 31, "byprd": "14,17", "sho": 3,
                        "w": 7, "l": 2, "t": 1, "gsog": 39})]),
    ("Duval, Hanne", "14", "SO", [("2024", 15, 6, {"g": 3, "a": 2, "sh": 17, "sog": 9}),
                                  ("2025", 10, 10, {"g": 2, "a": 1, "sh": 14, "sog": 7})]),
    ("Crane, Ivy", "7", "SR", [("2022", 12, 3, {"a": 1, "sh": 6, "sog": 2}),
                               ("2023", 17, 15, {"g": 2, "a": 6, "sh": 18, "sog": 9}),
                               ("2024", 18, 18, {"g": 3, "a": 8, "sh": 21, "sog": 11}),
                               ("2025", 10, 10, {"g": 2, "a": 3, "sh": 16, "sog": 8})]),
    ("Brisk, Nadia", "0", "JR", [("2024", 16, 14, {"g": 2, "a": 4, "sh": 15, "sog": 7, "pk": 2,
                                                   "pkatt": 2}),
                                 ("2025", 10, 10, {"g": 1, "a": 3, "sh": 9, "sog": 5, "pk": 1,
                                                   "pkatt": 2})]),
    ("Pike, Jo", "4", "SR", [("2023", 15, 15, {"foul": 18, "yc": 3, "rc": 1}),
                             ("2024", 18, 18, {"foul": 21, "yc": 4, "g": 1, "sh": 4, "sog": 2}),
                             ("2025", 10, 10, {"foul": 12, "yc": 2, "g": 1, "sh": 3, "sog": 2})]),
    ("Amsel, Lotte", "17", "FR", [("2025", 7, 1, {"sh": 4, "sog": 1})]),
]


def career_total(rows):
    total = {}
    for _, _, _, fig in rows:
        for k, v in fig.items():
            if k == "min":
                m, s = map(int, v.split(":"))
                total["secs"] = total.get("secs", 0) + m * 60 + s
            elif k == "byprd":
                parts = [int(x) for x in v.split(",")]
                old = total.get("byprd", [0] * len(parts))
                total["byprd"] = [a + b for a, b in zip(old, parts)]
            else:
                total[k] = total.get(k, 0) + v
    if "secs" in total:
        secs = total.pop("secs")
        total["min"] = "%d:%02d" % (secs // 60, secs % 60)
        total["byprd"] = ",".join(str(x) for x in total["byprd"])
    return ("TOTAL", sum(r[1] for r in rows), sum(r[2] for r in rows), total)


def career_stats(w, fig, gp, gs):
    s = dict(fig)
    if "min" in s:
        ga, m = s["ga"], s["min"].split(":")
        secs = int(m[0]) * 60 + int(m[1])
        s.update(gp=gp, gs=gs, gaavg="%.2f" % (ga * 5400.0 / secs), svpct="%.3f" % (
            s["saves"] / float(s["gsog"])))
    season_stats(w, s)


def career_file():
    w = Writer(self_close=True)
    w.open("so_career", ("team_id", HOME), ("team_name", HOME_NAME), ("generated", "09/20/2025"))
    for name, uni, klass, rows in HOME_CAREER:
        w.open("player", ("name", name), ("uni", uni), ("class_yr", klass))
        for year, gp, gs, fig in rows + [career_total(rows)]:
            w.open("stats", ("year", year), ("gp", gp), ("gs", gs))
            career_stats(w, fig, gp, gs)
            w.close("stats")
        w.close("player")
    w.close("so_career")
    return w.text()


# ---------------------------------------------------------------------------------------------
# The large generated game (self-closing writer, many periods, every table filled).

class Lcg:
    """A fixed 64-bit linear congruential generator, so the output never depends on Python."""

    def __init__(self, seed):
        self.state = seed

    def below(self, n):
        self.state = (self.state * 6364136223846793005 + 1442695040888963407) % (1 << 64)
        return (self.state >> 33) % n


def large_roster(style):
    firsts = ["Ada", "Bea", "Cleo", "Dana", "Eve", "Fay", "Gia", "Hana", "Ida", "Jo", "Kim",
              "Lia", "Mae", "Nia", "Ona", "Pia", "Rue", "Sia", "Tea", "Uma"]
    lasts = ["Arn", "Bell", "Cole", "Dahl", "Ebb", "Fenn", "Gray", "Holm", "Iles", "Jory", "Kerr",
             "Lowe", "Mott", "Nash", "Orme", "Pole", "Quin", "Ross", "Sand", "Teal"]
    roster = []
    for i in range(30):
        first, last = firsts[i % 20], lasts[(i * 7 + style) % 20]
        name = "%s, %s" % (last, first) if style == 0 else "%s %s" % (first, last)
        roster.append((str(i + 1), name))
    return roster


def large_game(play_count):
    rng = Lcg(20250927)
    w = Writer(self_close=True, indent="  ")
    w.open("sogame", ("generated", "09/27/2025"))
    w.open("venue", ("visid", "GEN"), ("visname", "Generated Visitors"), ("homeid", "GHM"),
           ("homename", "Generated Hosts"), ("date", "09/27/2025"), ("location", "Bench Park"),
           ("start", "1:00 pm"), ("attend", "250"))
    w.open("officials")
    w.leaf("official", ("title", "Referee"), ("name", "Rae Lind"))
    w.close("officials")
    w.leaf("rules", ("prds", "2"), ("minutes", "45"))
    w.leaf("show", ("fouls", "1"), ("fhk", "0"))
    w.close("venue")
    w.leaf("status", ("complete", "Y"), ("period", "4"))
    rosters = [large_roster(0), large_roster(1)]
    for t, vh in enumerate("VH"):
        w.open("team", ("vh", vh), ("id", ("GEN", "GHM")[t]),
               ("name", ("Generated Visitors", "Generated Hosts")[t]), ("record", "0-0-0"))
        w.open("linescore", ("periods", "4"), ("line", "5,6,4,5"), ("score", "20"),
               ("shotline", "30,31,32,33"), ("shots", "126"))
        for prd in range(1, 5):
            w.leaf("lineprd", ("prd", prd), ("score", 5), ("shots", 30 + prd), ("saves", 9),
                   ("fouls", 7), ("corners", 4), ("offsides", 2))
        w.close("linescore")
        w.open("totals")
        w.leaf("shots", ("sh", 126), ("sog", 60), ("g", 20), ("a", 18))
        w.close("totals")
        for uni, name in rosters[t]:
            w.open("player", ("uni", uni), ("name", name), ("gp", "1"))
            w.leaf("shots", ("sh", rng.below(9)), ("sog", rng.below(5)), ("g", rng.below(3)),
                   ("a", rng.below(3)))
            w.leaf("penalty", ("count", rng.below(2)), ("fouls", rng.below(4)))
            if uni == "1":
                w.leaf("goalie", ("minutes", "120:00"), ("ga", 20), ("saves", 36),
                       ("savebyprd", "9,9,9,9"))
            w.close("player")
        w.close("team")
    w.open("scores")
    for n in range(1, 40):
        t = n % 2
        w.leaf("score", ("vh", "VH"[t]), ("prd", 1 + n % 4), ("time", "%d:%02d" % (n * 3, n)),
               ("name", rosters[t][n % 30][1]), ("assist1", rosters[t][(n + 3) % 30][1]))
    w.close("scores")
    w.open("penalties")
    for n in range(1, 50):
        t = n % 2
        w.leaf("pen", ("vh", "VH"[t]), ("prd", 1 + n % 4), ("time", "%d:%02d" % (n * 2, n)),
               ("name", rosters[t][n % 30][1]), ("type", "YELLOW"))
    w.close("penalties")
    w.open("plays", ("format", "tokens"))
    per_period = (play_count + 3) // 4
    written = 0
    for prd in range(1, 5):
        w.open("period", ("number", prd))
        for i in range(min(per_period, play_count - written)):
            t = rng.below(2)
            uni, name = rosters[t][rng.below(30)]
            secs = (prd - 1) * 2700 + i * 2700 // per_period
            clock = "%02d:%02d" % (secs // 60, secs % 60)
            kind = rng.below(20)
            if kind == 0:
                w.leaf("play", ("action", "MSG"), ("text", "Play restarted after a stoppage"))
            elif kind == 1:
                w.leaf("currentscore", ("vscore", rng.below(9)), ("hscore", rng.below(9)))
            else:
                action = ("SHOT", "FOUL", "CORNER", "GOAL")[kind % 4]
                w.leaf("play", ("number", written + 1), ("vh", "VH"[t]), ("clock", clock),
                       ("action", action),
                       ("text", "%s by %s %s (No. %s) near the %s touchline." % (
                           action.capitalize(), ("GEN", "GHM")[t], name, uni,
                           ("left", "right")[kind % 2])))
            written += 1
        w.close("period")
    w.close("plays")
    w.close("sogame")
    return w.text()


def write(path, text):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "wb") as f:
        f.write(text.encode(ENCODING))


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out-dir", default=os.path.join(here, os.pardir, "samples"))
    parser.add_argument("--large", metavar="PATH", help="write only a large generated game")
    parser.add_argument("--plays", type=int, default=20000, help="plays of the large game")
    args = parser.parse_args(argv)
    if args.large:
        write(args.large, large_game(args.plays))
        return 0
    out = args.out_dir
    write(os.path.join(out, "sogame.xml"), sample_game())
    write(os.path.join(out, "vseas.xml"), season_file(VIS, VIS_NAME, "3-5-1", VIS_SEASON))
    write(os.path.join(out, "hseas.xml"), season_file(HOME, HOME_NAME, "7-2-1", HOME_SEASON))
    write(os.path.join(out, "hcar.xml"), career_file())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
