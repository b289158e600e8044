"""One module per world: its motifs and the plan that orders them."""
