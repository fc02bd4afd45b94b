// The style sheets' mistakes that a browser drops without a word: unknown properties, units and
// functions, invalid colours, duplicated properties and selectors, deprecated properties.
export default {
  extends: ["stylelint-config-recommended"],
  rules: {
    // The sheet is ordered by the page's parts; this rule would reorder it by selector instead.
    "no-descending-specificity": null,
  },
};
