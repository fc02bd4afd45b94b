"use strict";
// Sharing the game: the Share button hands the page's link to the phone's share sheet (the Web
// Share API), or copies it where there is none; "Save picture" downloads the game's current score
// card, the final's once the game is over.
(function () {
  const kStatusShownFor = 4000;
  const published = document.documentElement.dataset.follow === "files";
  const el = (id) => document.getElementById(id);
  let statusTimer = null;

  function say(text) {
    el("shareStatus").textContent = text;
    clearTimeout(statusTimer);
    statusTimer = setTimeout(() => { el("shareStatus").textContent = ""; }, kStatusShownFor);
  }

  // The game's own address: no delay asked for, no tab.
  function gameLink() {
    return location.origin + location.pathname;
  }

  function onPhone() {
    return Boolean(navigator.share) && window.matchMedia("(pointer: coarse)").matches;
  }

  function copyLink() {
    const link = gameLink();
    if (!navigator.clipboard) {
      say("Copy this link: " + link);
      return;
    }
    navigator.clipboard.writeText(link).then(() => say("Link copied"), () => say("Copy this link: " + link));
  }

  el("shareButton").addEventListener("click", () => {
    if (!onPhone()) {
      copyLink();
      return;
    }
    // A fan who closes the share sheet has chosen not to share: nothing to say.
    navigator.share({ title: document.title, text: el("caption").textContent, url: gameLink() }).catch((e) => {
      if (e.name !== "AbortError") copyLink();
    });
  });

  // The card follows the game: the live score, then the final.
  function pointCard() {
    const final = /^Final/.test(el("period").textContent);
    const kind = final ? "final" : "score";
    const link = el("savePicture");
    link.href = "api/card/" + kind + ".png?size=1080x1080";
    link.download = kind + ".png";
  }

  // A published copy is files without the server's cards.
  if (published) {
    el("savePicture").hidden = true;
    return;
  }
  new MutationObserver(pointCard).observe(el("period"), { childList: true, characterData: true, subtree: true });
  pointCard();
})();
