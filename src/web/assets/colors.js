"use strict";
// The teams' colours as every page draws them: the game page, the overlay and the wall.
// A team's colours as the pages draw them, from its colour "#rrggbb" (the fallback where it is
// none): the colour, the text readable on it, and the accent (stripes and bars) that stands out
// at 3:1 at least against the light and the dark scheme's backgrounds.
window.kelvoTeamColors = function (color, fallback) {
  const kLightBacks = ["#ffffff", "#f3f5f8"];
  const kDarkBacks = ["#121417", "#1b1f24"];
  const kAccentContrast = 3;

  function channels(hex) {
    return [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));
  }

  function luminance(hex) {
    const linear = channels(hex).map((c) => c / 255).map((c) => (c <= 0.03928 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4)));
    return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
  }

  function contrast(a, b) {
    const [high, low] = [luminance(a), luminance(b)].sort((x, y) => y - x);
    return (high + 0.05) / (low + 0.05);
  }

  function mix(hex, toward, share) {
    const target = channels(toward);
    return "#" + channels(hex).map((c, i) => Math.round(c + (target[i] - c) * share).toString(16).padStart(2, "0")).join("");
  }

  // The colour moved toward black or white, a tenth at a time, until it stands out on every back.
  function accentOn(hex, backs, toward) {
    for (let step = 0; step <= 10; step++) {
      const accent = mix(hex, toward, step / 10);
      if (backs.every((back) => contrast(accent, back) >= kAccentContrast)) return accent;
    }
    return toward;
  }

  const base = /^#[0-9a-fA-F]{6}$/.test(color || "") ? color.toLowerCase() : fallback;
  return {
    color: base,
    text: contrast(base, "#000000") >= contrast(base, "#ffffff") ? "#000000" : "#ffffff",
    accentLight: accentOn(base, kLightBacks, "#000000"),
    accentDark: accentOn(base, kDarkBacks, "#ffffff"),
  };
};

// Sets a team's colours on an element's style: --home, --home-text, --home-accent-light and
// --home-accent-dark for side "home".
window.kelvoSetTeamColors = function (style, side, color, fallback) {
  const team = window.kelvoTeamColors(color, fallback);
  style.setProperty("--" + side, team.color);
  style.setProperty("--" + side + "-text", team.text);
  style.setProperty("--" + side + "-accent-light", team.accentLight);
  style.setProperty("--" + side + "-accent-dark", team.accentDark);
};
